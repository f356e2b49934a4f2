#!/bin/sh
# Draws the eight About backgrounds (688 x 487): the program's name on a dark, tinted
# ground (the line under it is a label of the window, in the interface language).
# Backgrounds 1-5 leave a row free for the window's small pictures; 6-8 carry a larger
# drawing of their own. Needs ImageMagick and the DejaVu fonts.
set -e
OUT="$(dirname "$0")/../resources/gfx"
mkdir -p "$OUT"
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
i=1
for tint in "#1d2330-#0e0f14" "#1a2a22-#0d1210" "#2a1a1e-#120c0e" "#22222a-#0f0f13" "#1a262c-#0b1114" \
            "#2c241a-#110e0a" "#1b1f33-#0a0b12" "#26301c-#0c100a"; do
  if [ $i -le 5 ]; then
    convert -size 688x487 "gradient:$tint" \
      -fill "rgba(255,255,255,0.04)" -draw "circle 560,120 660,120" -draw "circle 90,430 170,430" \
      /tmp/vx-about-ground.png
  else
    convert -size 688x487 "gradient:$tint" \
      -fill none -stroke "rgba(216,176,90,0.16)" -strokewidth 3 \
      -draw "circle 520,250 660,250" -draw "circle 520,250 610,250" \
      -draw "line 380,250 660,250" -draw "line 520,110 520,390" \
      -stroke "rgba(255,255,255,0.05)" -strokewidth 2 \
      -draw "polyline 0,487 120,380 210,420 330,300 470,430 688,330" \
      /tmp/vx-about-ground.png
  fi
  convert /tmp/vx-about-ground.png \
    -font "$FONT" -pointsize 44 -fill "#d8b05a" -gravity northwest -annotate +32+36 "Vyxtrelda" \
    -quality 88 "$OUT/a$i.jpg"
  i=$((i+1))
done
rm -f /tmp/vx-about-ground.png
