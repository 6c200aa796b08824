#!/usr/bin/env bash
# Rasterises the brand SVGs into ../ (the images the UI and the host use).
# Needs rsvg-convert (librsvg2-bin), pngquant, optipng and ImageMagick's convert;
# only run when the artwork changes — the build uses the committed images.
set -euo pipefail
cd "$(dirname "$0")"
out=..
for name in logo logo-white icon; do
  rsvg-convert "$name.svg" -o "/tmp/pv-$name.png"
  pngquant --quality 85-100 --speed 1 --strip --force --output "$out/$name.png" "/tmp/pv-$name.png"
  optipng -quiet -o7 "$out/$name.png"
  rm -f "/tmp/pv-$name.png"
done
rsvg-convert sidebar-img.svg -o /tmp/pv-sidebar.png
/usr/bin/convert /tmp/pv-sidebar.png -strip -sampling-factor 4:2:0 -quality 82 -interlace JPEG "$out/sidebar-img.jpg"
rm -f /tmp/pv-sidebar.png
ls -l "$out"/*.png "$out"/*.jpg
