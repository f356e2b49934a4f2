#!/bin/sh
# Draws the six splash pictures (482 x 240) of the program: its name on a dark,
# differently tinted ground each time. The line under the name is no part of the
# pictures: the splash writes it in the interface's language. Needs ImageMagick and the
# DejaVu fonts.
set -e
OUT="$(dirname "$0")/../resources/gfx"
mkdir -p "$OUT"
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
i=1
for tint in "#1d2330-#3a2a1a" "#1a2a22-#2d3a1a" "#2a1a1e-#1a1f33" "#22222a-#3a3222" "#1a262c-#2b1a2e" "#2c241a-#1a2a2c"; do
  convert -size 482x240 "gradient:$tint" \
    \( -size 482x240 xc:none -fill "rgba(255,255,255,0.05)" \
       -draw "circle 400,40 470,40" -draw "circle 60,210 120,210" \) -composite \
    -font "$FONT" -pointsize 46 -fill "#d8b05a" -gravity center -annotate +0-12 "Vyxtrelda" \
    -quality 90 "$OUT/s$i.jpg"
  i=$((i+1))
done
