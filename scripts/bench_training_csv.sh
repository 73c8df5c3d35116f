#!/usr/bin/env bash
# The coach's copy of a practice log of 100,000 attempts over two years, timed as whole
# processes: "Karomat --training-csv" against the sqlite3 shell reading the same rows once
# (the same query, the same order, ";" between the fields), each into /dev/null. Rounds take
# turns; the medians and their ratio are printed (aim: Karomat within 2x).
# Needs the benchmarks built (KAROMAT_BUILD_BENCH=ON) and the sqlite3 shell (scripts/setup.sh test).
# Usage: scripts/bench_training_csv.sh [--build DIR] [--rounds N]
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
command -v sqlite3 >/dev/null || { echo "sqlite3 is missing (scripts/setup.sh test)" >&2; exit 1; }

# On the disk the build is on, not in memory.
work=$(mktemp -d "$build/bench-training-csv-XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$work/training.sqlite
"$build/bench/bench_training" --make-log "$log"
query="SELECT a.recorded, s.series_name, a.section, a.name, a.attempt_number, a.made, a.arrival
       FROM attempts a JOIN sessions s ON s.id = a.session_id ORDER BY a.recorded, a.id"

seconds() { # the wall time of a command, in seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

karomat=() shell=()
for ((i = 0; i < rounds; ++i)); do
  karomat+=("$(seconds "$build/Karomat" --training-csv --training "$log")")
  shell+=("$(seconds sqlite3 -separator ';' "$log" "$query")")
done
lines=$("$build/Karomat" --training-csv --training "$log" | wc -l)
k=$(printf '%s\n' "${karomat[@]}" | median)
s=$(printf '%s\n' "${shell[@]}" | median)
printf 'coach'\''s copy of %d attempts, median of %d rounds\n' "$((lines - 1))" "$rounds"
printf '  Karomat --training-csv  %6.0f ms\n' "$(echo "$k * 1000" | bc -l)"
printf '  sqlite3 shell           %6.0f ms\n' "$(echo "$s * 1000" | bc -l)"
printf '  ratio                   %6.2f (aim: at most 2)\n' "$(echo "$k / $s" | bc -l)"
