#!/usr/bin/env bash
# The complete backup against the zip program on the same tree, in one run:
# (a) our backup, (b) zip -0 -r (stores, the floor set by the disk),
# (c) zip -r (compresses everything). Each writes its archive and flushes it
# to disk. The tree (BENCH_BACKUP_PICTURES JPEG photographs of about 2 MB,
# 1000 by default, in slideshows of 50 with their INI files and a little
# music) is generated into build/bench-data/backup/ the first time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
bench="$build/bin/backup-bench"
count="${BENCH_BACKUP_PICTURES:-1000}"
data="$build/bench-data/backup"
tree="$data/tree-$count"
settings="$data/settings"
out="$data/out"

echo "== complete backup ($count pictures of about 2 MB)"
mkdir -p "$data/originals" "$settings" "$out"
if [ ! -f "$data/originals/p20.jpg" ]; then
  for i in $(seq 1 20); do
    ffmpeg -v error -y -f lavfi -i "testsrc2=size=2200x1500:rate=1,noise=alls=$((i + 20)):allf=t" \
      -frames:v 1 -q:v 2 "$data/originals/p$(printf %02d "$i").jpg"
  done
  ffmpeg -v error -y -f lavfi -i "sine=frequency=330:duration=120" -c:a libmp3lame -b:a 192k "$data/originals/music.mp3"
  printf '[SETTINGS]\r\nDefaultTime=4\r\n' >"$settings/Generator.ini"
  printf 'GERMAN\r\n' >"$settings/LanguageIsSet.ini"
fi
if [ ! -f "$tree/.complete" ]; then
  rm -rf "$tree"
  for ((n = 0; n < count; n++)); do
    show="$tree/Diashow_$(printf %04d $((n / 50 + 1)))"
    if [ $((n % 50)) -eq 0 ]; then
      mkdir -p "$show"
      printf '[DIASHOW]\r\nTitel=Bench %d\r\nTime=4\r\n' "$((n / 50 + 1))" >"$show/Diashow.ini"
      cp "$data/originals/music.mp3" "$show/Musik.mp3"
      printf 'Musik.mp3\r\n' >"$show/Audio.ini"
    fi
    cp "$data/originals/p$(printf %02d $((n % 20 + 1))).jpg" "$show/Bild$(printf %04d "$n").jpg"
    printf 'Bild%04d.jpg\r\n' "$n" >>"$show/Pictures.ini"
  done
  touch "$tree/.complete"
fi
echo "tree: $(du -sh "$tree" | cut -f1)"

timed() {  # runs a command; prints its wall time in seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.2f}')" "$start" "$end"
}
zip_and_flush() {  # zip LEVEL OUT: the tree into OUT, flushed to disk
  (cd "$tree" && zip -q -r "$1" "$2" .) && sync "$2"
}

# The tree is read once first, so every run reads it from the same cache.
cat "$tree"/*/* >/dev/null
rm -f "$out"/*.zip
ours=$("$bench" "$tree" "$settings" "$out/ours.zip")
echo "(a) $ours"
a=$(sed -E 's/backup: ([0-9.]+) s wall.*/\1/' <<<"$ours")
rm -f "$out/ours.zip"
b=$(timed zip_and_flush -0 "$out/stored.zip")
echo "(b) zip -0 -r: $b s wall"
rm -f "$out/stored.zip"
c=$(timed zip_and_flush -6 "$out/deflated.zip")
echo "(c) zip -r: $c s wall"
rm -f "$out/deflated.zip"
python3 - "$a" "$b" "$c" <<'PY'
import sys
a, b, c = map(float, sys.argv[1:])
print(f"ratio (a)/(b) = {a / b:.2f} (goal <= 1.3), (a)/(c) = {a / c:.2f} (goal < 1)")
PY
