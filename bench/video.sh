#!/usr/bin/env bash
# The video production against the ffmpeg program on the same input, in one
# run: (a) our production, (b) ffmpeg encoding as many frames from pictures
# scaled beforehand (the floor), (c) a typical ffmpeg slideshow with xfade
# transitions. Inputs are generated into build/bench-data/ the first time.
# Run by scripts/bench after the build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
bench="$build/bin/video-production-bench"

echo "== video production (12 pictures of 12 megapixels, 5 s each, 3 minutes of MP3, PAL DVD)"
data="$build/bench-data"
mkdir -p "$data/pictures" "$data/scaled"
if [ ! -f "$data/pictures/p12.jpg" ]; then
  for i in $(seq 1 12); do
    ffmpeg -v error -y -f lavfi -i "testsrc2=size=4000x3000:rate=1,noise=alls=$((i * 3)):allf=t" \
      -frames:v 1 -q:v 3 "$data/pictures/p$(printf %02d "$i").jpg"
  done
fi
if [ ! -f "$data/music.mp3" ]; then
  ffmpeg -v error -y -f lavfi -i "sine=frequency=330:duration=180" -f lavfi -i "anoisesrc=d=180:a=0.05" \
    -filter_complex amix=inputs=2 -ac 2 -ar 44100 -c:a libmp3lame -b:a 192k "$data/music.mp3"
fi

timed() {  # runs a command; prints its wall time and its processor time in seconds
  local TIMEFORMAT="%R %U %S" t
  t=$( { time "$@" >/dev/null 2>"$data/last-error.txt"; } 2>&1 ) || { echo "failed: $*" >&2; cat "$data/last-error.txt" >&2; }
  python3 -c "import sys; r, u, s = map(float, sys.argv[1:4]); print(f'{r:.2f} s wall, {u + s:.2f} s cpu')" $t
}

# (a) our production
ours=$("$bench" "$data/pictures" "$data/music.mp3" --code DVD)
echo "(a) $ours"
a=$(sed -E 's/.* ([0-9.]+) s wall.*/\1/' <<<"$ours")
frames=$(sed -E 's/.* ([0-9]+) frames.*/\1/' <<<"$ours")

# (b) the floor: ffmpeg encoding as many frames from pictures scaled beforehand
for f in "$data"/pictures/*.jpg; do
  [ -f "$data/scaled/$(basename "$f")" ] || ffmpeg -v error -y -i "$f" -vf scale=720:576 -q:v 2 "$data/scaled/$(basename "$f")"
done
list="$data/scaled/list.txt"
per=$(python3 -c "print($frames / 12 / 25)")
: >"$list"
for f in "$data"/scaled/p*.jpg; do printf "file '%s'\nduration %s\n" "$f" "$per" >>"$list"; done
b=$(timed ffmpeg -v error -y -f concat -safe 0 -i "$list" -i "$data/music.mp3" -frames:v "$frames" \
  -target pal-dvd -c:a mp2 -b:a 128k "$data/floor.mpg")
echo "(b) ffmpeg -target pal-dvd from scaled stills, $frames frames: $b"
b=${b%% s wall*}

# (c) a typical ffmpeg slideshow with xfade transitions from the same JPEGs;
# it takes many minutes, BENCH_QUICK=1 leaves it out.
if [ -n "${BENCH_QUICK:-}" ]; then
  python3 -c "import sys; print(f'ratio (a)/(b) = {float(sys.argv[1]) / float(sys.argv[2]):.2f} (goal <= 2)')" "$a" "$b"
  exit 0
fi
inputs=() chain="" prev="[v0]" offset=0
for i in $(seq 0 11); do
  inputs+=(-loop 1 -t 5.8 -i "$data/pictures/p$(printf %02d $((i + 1))).jpg")
  chain+="[$i:v]scale=720:576,setsar=1,fps=25,format=yuv420p[v$i];"
done
for i in $(seq 1 11); do
  offset=$(python3 -c "print($offset + 5.0)")
  chain+="${prev}[v$i]xfade=transition=fade:duration=0.8:offset=$offset[x$i];"
  prev="[x$i]"
done
chain="${chain%;}"
c=$(timed ffmpeg -v error -y "${inputs[@]}" -i "$data/music.mp3" -filter_complex "$chain" -map "$prev" -map 12:a \
  -shortest -target pal-dvd "$data/xfade.mpg")
echo "(c) ffmpeg xfade slideshow from the JPEGs: $c"
c=${c%% s wall*}
python3 - "$a" "$b" "$c" <<'PY'
import sys
a, b, c = map(float, sys.argv[1:])
print(f"ratio (a)/(b) = {a / b:.2f} (goal <= 2), (c)/(a) = {c / a:.1f} (goal >= 10)")
PY

echo "== memory of a 1920 x 1080 production (goal < 400 MB)"
"$bench" "$data/pictures" "$data/music.mp3" --code MP4 --resolution 0

# A disc is written while it is encoded: a 30-minute DVD (12 pictures of
# 150 s, the 3 minutes of music, then silence) needs no more memory than a
# 1-minute one (12 pictures of 5 s).
echo "== peak memory of a 30-minute DVD against a 1-minute one (goal: within 20 %)"
short=$("$bench" "$data/pictures" "$data/music.mp3" --code DVD --seconds 5)
long=$("$bench" "$data/pictures" "$data/music.mp3" --code DVD --seconds 150)
echo "1 minute:   $short"
echo "30 minutes: $long"
python3 - "$short" "$long" <<'PY'
import re, sys
short, long = (float(re.search(r"peak memory ([0-9.]+) MB", s).group(1)) for s in sys.argv[1:])
print(f"ratio 30 min / 1 min = {long / short:.2f} (goal <= 1.20)")
PY
