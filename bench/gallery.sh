#!/usr/bin/env bash
# The web gallery of 200 photographs of 12 megapixels (4000 x 3000), built by
# melvora-make, beside a vips-based equivalent in the same run: for every
# picture vipsthumbnail for the thumbnail and `vips resize` for the large
# picture (two processes a picture, two pictures at a time, so both tools
# use both cores). Peak memory of our build is measured at 50 and at 200
# pictures: it should not grow with the number. Inputs are generated into
# build/bench-data/gallery/ the first time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
make="$build/bin/melvora-make"
count="${BENCH_GALLERY_PICTURES:-200}"
data="$build/bench-data/gallery"
home="$data/home"

echo "== web gallery ($count pictures of 4000 x 3000)"
mkdir -p "$data/originals"
if [ ! -f "$data/originals/p10.jpg" ]; then
  for i in $(seq 1 10); do
    ffmpeg -v error -y -f lavfi -i "testsrc2=size=4000x3000:rate=1,noise=alls=$((i + 20)):allf=t" \
      -frames:v 1 -q:v 3 "$data/originals/p$(printf %02d "$i").jpg"
  done
fi
show_for() {  # show_for N: a slideshow folder with N pictures
  local n=$1 show="$data/Diashow_$(printf %04d "$1")"
  if [ ! -f "$show/.complete" ]; then
    rm -rf "$show" && mkdir -p "$show"
    printf '[DIASHOW]\r\nTitel=Bench\r\nTime=4\r\n' >"$show/Diashow.ini"
    for ((k = 0; k < n; k++)); do
      cp "$data/originals/p$(printf %02d $((k % 10 + 1))).jpg" "$show/Bild$(printf %04d "$k").jpg"
      printf 'Bild%04d.jpg\r\n' "$k" >>"$show/Pictures.ini"
    done
    touch "$show/.complete"
  fi
  echo "$show"
}
run_make() {  # run_make SHOW OUT: prints "seconds peak-kB"
  local start end rss
  start=$(date +%s.%N)
  rss=$(HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" LANG=de_DE.UTF-8 \
        /usr/bin/time -f '%M' "$make" gallery "$1" --out "$2" 2>&1 >/dev/null | tail -1)
  end=$(date +%s.%N)
  python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.2f} {sys.argv[3]}')" "$start" "$end" "$rss"
}

small=$(show_for 50)
large=$(show_for "$count")
cat "$large"/*.jpg >/dev/null   # the same page cache for every run

read -r t50 m50 < <(run_make "$small" "$data/out-50")
read -r tours mours < <(run_make "$large" "$data/out")

rm -rf "$data/vips" && mkdir -p "$data/vips"
start=$(date +%s.%N)
ls "$large"/*.jpg | xargs -P 2 -I{} sh -c \
  'b=$(basename "{}" .jpg); vipsthumbnail "{}" --size 107x80 -o "'"$data"'/vips/${b}_thumb.jpg[Q=95]" &&
   vips resize "{}" "'"$data"'/vips/${b}.jpg[Q=95]" 0.08333'
end=$(date +%s.%N)
tvips=$(python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.2f}')" "$start" "$end")

echo "melvora-make gallery: $tours s for $count pictures (peak $((mours / 1024)) MB; 50 pictures: $t50 s, peak $((m50 / 1024)) MB)"
echo "vips (vipsthumbnail + vips resize): $tvips s"
python3 -c "import sys; print(f'ratio ours/vips: {float(sys.argv[1]) / float(sys.argv[2]):.2f}')" "$tours" "$tvips"
