#!/bin/sh
# Installs the Debian packages needed to build, run and test the workbench.
# Only missing packages are installed; sudo is used when not running as root.
set -e

PACKAGES="
build-essential cmake ninja-build pkg-config
qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev qt6-translations-l10n
libqscintilla2-qt6-dev
libarchive-dev libicu-dev libhunspell-dev libxxhash-dev
hunspell-en-us hunspell-en-gb hunspell-de-de hunspell-cs hunspell-sk hunspell-ru hunspell-pl
hunspell-fr hunspell-es hunspell-it hunspell-ro hunspell-el
libbenchmark-dev libphysfs-dev
libsquish-dev
qt6-image-formats-plugins
libgl1-mesa-dev
qt6-qpa-plugins
gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
xvfb xauth openbox xdotool
fonts-dejavu-core
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

echo "Installing:$missing"
SUDO=""
if [ "$(id -u)" != "0" ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
