#!/usr/bin/env bash
# A photo album of 24 pages (47 photographs of 12 megapixels, 4000 x 3000 and
# 3000 x 4000, two a page below the title page, with title, texts, frames and a background
# picture) written as PDF by melvora-make, with its wall time and peak
# memory (goal: under 20 s and under 500 MB). Beside it, in the same run, the
# same 47 photographs decoded and scaled to the size an album page needs at
# 300 dpi by vipsthumbnail (two at a time). Wall and processor time are both
# printed, as a busy machine stretches the wall time. Inputs are generated into
# build/bench-data/album/ the first time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
make="$build/bin/melvora-make"
data="$build/bench-data/album"
show="$data/Diashow_0001"

echo "== photo album (24 pages, 47 pictures of 12 megapixels)"
mkdir -p "$data/originals"
if [ ! -f "$data/originals/p12.jpg" ]; then
  for i in $(seq 1 12); do
    size=4000x3000
    [ $((i % 3)) -eq 0 ] && size=3000x4000
    ffmpeg -v error -y -f lavfi -i "testsrc2=size=$size:rate=1,noise=alls=$((i + 20)):allf=t" \
      -frames:v 1 -q:v 3 "$data/originals/p$(printf %02d "$i").jpg"
  done
  ffmpeg -v error -y -f lavfi -i "testsrc2=size=2480x3508:rate=1" -frames:v 1 -q:v 3 "$data/background.jpg"
fi
if [ ! -f "$show/.complete" ]; then
  rm -rf "$show" && mkdir -p "$show"
  printf '[DIASHOW]\r\nTitel=Album\r\nTime=4\r\n' >"$show/Diashow.ini"
  for ((k = 0; k < 47; k++)); do
    cp "$data/originals/p$(printf %02d $((k % 12 + 1))).jpg" "$show/Bild$(printf %04d "$k").jpg"
    printf 'Bild%04d.jpg\r\n' "$k" >>"$show/Pictures.ini"
  done
  touch "$show/.complete"
fi
cat "$show"/*.jpg >/dev/null   # the same page cache for every run

# wall s, cpu s (user + system), peak kB
measure() { /usr/bin/time -f '%e %U %S %M' "$@" 2>&1 >/dev/null | tail -1; }
read -r tours uours sours rss < <(QT_QPA_PLATFORM=offscreen measure "$make" print "$show" --layout album \
    --pdf "$data/album.pdf" --title "Bench album" --shadow --background "$data/background.jpg")
pages=$(pdfinfo "$data/album.pdf" | awk '/^Pages:/ {print $2}')

rm -rf "$data/vips" && mkdir -p "$data/vips"
read -r tvips uvips svips _ < <(measure sh -c "ls '$show'/*.jpg | xargs -P 2 -I{} vipsthumbnail {} --size 1720x1720 \
    -o '$data/vips/%s.jpg[Q=95]'")

cpu() { python3 -c "import sys; print(f'{float(sys.argv[1]) + float(sys.argv[2]):.2f}')" "$1" "$2"; }
echo "melvora-make print --layout album: $tours s wall, $(cpu "$uours" "$sours") s cpu for $pages pages" \
     "(peak $((rss / 1024)) MB; goal: under 20 s, under 500 MB)"
echo "vipsthumbnail to the 300 dpi album size, same 47 pictures, two at a time: $tvips s wall, $(cpu "$uvips" "$svips") s cpu"
python3 -c "import sys; print(f'ratio ours/vips (wall): {float(sys.argv[1]) / float(sys.argv[2]):.2f}')" "$tours" "$tvips"
