#!/usr/bin/env bash
# A training series of 20 designs printed for the table, with 100,000 attempts in the practice
# log, timed as whole processes: "Karomat --pdf FILE --reihe NAME" (the sheets with tally grids,
# the figures counted from the log, the progress page with its chart) against the same 20
# sheets without them ("Karomat --pdf FILE --banden ..."). Rounds take turns; the medians and
# their ratio are printed (aim: the series within 2x).
# Needs the benchmarks built (KAROMAT_BUILD_BENCH=ON).
# Usage: scripts/bench_training_print.sh [--build DIR] [--rounds N]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=build
rounds=7
while (($#)); do
  case $1 in
    --build) build=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

# On the disk the build is on, not in memory.
work=$(mktemp -d "$build/bench-training-print-XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$work/training.sqlite
"$build/bench/bench_training" --make-log "$log" # series "Zwanzig": "Design 0" .. "Design 19", drei Banden
designs=$work/Karomat.ini
{
  printf '[drei Banden]\r\n'
  for ((d = 0; d < 20; ++d)); do
    printf 'Design %d={472|242|510|2|530|2|565|4|565|4|565|4|565|4|565|4}250|480|41|232;41|232|202|24;202|24|303|154;303|154|41|543;(Ecke %d)\r\n' "$d" "$d"
  done
} >"$designs"
export XDG_CONFIG_HOME=$work/config # the table correction's settings: none, the same for both

seconds() { # the wall time of a command, in seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

series=() plain=()
for ((i = 0; i < rounds; ++i)); do
  series+=("$(seconds "$build/Karomat" --pdf "$work/reihe.pdf" --reihe Zwanzig --training "$log" --designs "$designs")")
  plain+=("$(seconds "$build/Karomat" --pdf "$work/blaetter.pdf" --banden "drei Banden" --designs "$designs")")
done
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }
s=$(printf '%s\n' "${series[@]}" | median)
p=$(printf '%s\n' "${plain[@]}" | median)
printf '20 designs, %s attempts in the log, median of %d rounds\n' \
  "$(sqlite3 "$log" 'SELECT count(*) FROM attempts' 2>/dev/null || echo 100000)" "$rounds"
printf '  --pdf --reihe (%s pages)   %6.0f ms\n' "$(pages "$work/reihe.pdf")" "$(echo "$s * 1000" | bc -l)"
printf '  --pdf --banden (%s pages)  %6.0f ms\n' "$(pages "$work/blaetter.pdf")" "$(echo "$p * 1000" | bc -l)"
printf '  ratio                     %6.2f (aim: at most 2)\n' "$(echo "$s / $p" | bc -l)"
