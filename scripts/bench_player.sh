#!/usr/bin/env bash
# What a player waits for, timed from outside the program on a virtual X screen at the scale
# factors 1 and 2. Input goes in as X events (XTest) and the time runs to the drawings the X
# server sees (XDamage), through bench/xprobe.c. Every figure is a median over rounds that take
# turns with their reference, shown with its range and its ratio to that reference:
#   start-up  whole processes: build/Karomat (its real start, on a design file in a temporary
#             folder) against build/bench/barewindow (a Qt program of its own, linked to Qt
#             alone, a window of the same size with one line of text), to the first drawing;
#             and the resident memory two seconds after it
#   overlay   the protractor following the pointer: pointer moves over the table at a fixed
#             rate, the program's CPU time per move, against the same moves over the bare window
#   clicks    files of 1,000 / 10,000 / 100,000 designs, all under "eine Bande": choosing the
#             count from the box, "Ja" of a delete, Enter in the save dialog, "Ja, alle" of a
#             paste and its "OK", each to the last drawing it causes; against a click on
#             "Design ausblenden" (a button and the table drawn again) in the same window
# Results are printed as a table and kept in build/bench-results/.
#
# KAROMAT_BENCH_LOG=FILE keeps every drawing the probe saw, with the programs' messages.
# Needs Xvfb, xdotool, xclip and the X11, XTest and XDamage headers (scripts/setup.sh test).
# Usage: scripts/bench_player.sh [--designs "1000 10000 100000"] [--scales "1 2"]
#          [--parts "start overlay clicks"] [--rounds N] [--build DIR] [--karomat PROGRAM]
# --karomat measures another build of Karomat (an older one, say) against the same references.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD

designs_list="1000 10000 100000"
scales="1 2"
parts="start overlay clicks"
rounds=5          # clicks and overlay; start-up takes twice as many
build=build
other=
pasted=100        # designs in each paste, all of them names the file holds
moves=2000        # pointer moves in one overlay round
move_period=1000  # µs between moves: 1,000 a second
quiet=500         # ms without drawing (and the program idle) that end a click
while (($#)); do
  case $1 in
    --designs) designs_list=$2; shift 2 ;;
    --scales) scales=$2; shift 2 ;;
    --parts) parts=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --karomat) other=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "Unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done

for tool in Xvfb xdotool xclip xwininfo cc iconv; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: bash scripts/setup.sh test" >&2; exit 1; }
done
# The program and the bare window, built if they are not up to date.
if [ ! -f "$build/CMakeCache.txt" ] || ! grep -q '^KAROMAT_BUILD_BENCH:BOOL=ON' "$build/CMakeCache.txt"; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAROMAT_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build" --target Karomat barewindow >/dev/null
case $build in /*) ;; *) build=$root/$build ;; esac
karomat=${other:-$build/Karomat}
bare=$build/bench/barewindow
xprobe=$build/bench/xprobe
if [ ! -x "$xprobe" ] || [ bench/xprobe.c -nt "$xprobe" ]; then
  mkdir -p "$(dirname "$xprobe")"
  cc -O2 -o "$xprobe" bench/xprobe.c -lX11 -lXtst -lXdamage -lXfixes
fi

tmp=$(mktemp -d /tmp/karomat-bench.XXXXXX)
children=()
cleanup() {
  for p in "${children[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ -n "${XP_PID:-}" ]; then kill "$XP_PID" 2>/dev/null || true; fi
  if [ -n "${KAROMAT_BENCH_LOG:-}" ]; then cat "$tmp"/*.log >"$KAROMAT_BENCH_LOG" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# A screen of its own, big enough for the window at scale 2.
Xvfb -displayfd 3 -screen 0 1920x1400x24 -nolisten tcp -noreset 3>"$tmp/display" 2>/dev/null &
children+=($!)
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -1 "$tmp/display")
# The programs keep their lock, settings and journal in the temporary folder.
mkdir -m 700 "$tmp/run"
export XDG_RUNTIME_DIR=$tmp/run XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_STATE_HOME=$tmp/state
export LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM QT_SCALE_FACTOR

# The probe runs throughout, on fds 5 (its commands) and 6 (its answers).
if [ -n "${KAROMAT_BENCH_LOG:-}" ]; then export XPROBE_VERBOSE=1; fi
mkfifo "$tmp/probe.in" "$tmp/probe.out"
"$xprobe" <"$tmp/probe.in" >"$tmp/probe.out" 2>>"$tmp/probe.log" &
XP_PID=$!
exec 5>"$tmp/probe.in" 6<"$tmp/probe.out"
# One command to the probe, its answer on stdout.
xp() {
  local reply
  echo "$*" >&5
  IFS= read -r -t 300 reply <&6 || { echo "the probe did not answer: $*" >&2; exit 1; }
  echo "$reply"
}
xq() { xp "$@" >/dev/null; }
settle() { xq mark; xq wait 300 5000; }

# ---- figures

# "median (min–max)" of the numbers on stdin, with the given number of decimals.
summary() {
  sort -g | awk -v d="${1:-1}" '{v[NR] = $1} END {
    if (!NR) { print "-"; exit }
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.*f (%.*f-%.*f)", d, m, d, v[1], d, v[NR] }'
}
median() { sort -g | awk '{v[NR] = $1} END { if (NR) print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The ratio of two medians, "a/b" and the range of the round-by-round ratios.
ratio() { # FILE_A FILE_B
  local a b
  a=$(median <"$1"); b=$(median <"$2")
  paste "$1" "$2" | awk -v a="$a" -v b="$b" '{ r = $2 > 0 ? $1 / $2 : 0; if (NR == 1 || r < lo) lo = r; if (NR == 1 || r > hi) hi = r }
    END { if (b > 0) printf "%.2fx (%.2f-%.2f)", a / b, lo, hi; else print "-" }'
}
thousands() { sed ':a; s/\B[0-9]\{3\}\>/,&/; ta' <<<"$1"; }
record() { echo "$2" >>"$tmp/fig.$1"; } # NAME VALUE
fig() { echo "$tmp/fig.$1"; }
out=()
line() { out+=("$(printf "$@")"); printf "$@"; echo; }

# ---- windows

title_main='^Tischfieber! \(Karomat\)$'
title_bare='^Bare window$'
# The newest visible window whose name matches, other than $2; waits for it.
window() {
  local found
  for _ in $(seq 600); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "${2:-none}" | tail -1 || true)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.05
  done
  echo "no window $1" >&2
  exit 1
}
gone() { for _ in $(seq 600); do xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0; sleep 0.05; done; }
# Starts a program at a scale: sets pid, win and the window's origin wx wy.
start() { # SCALE TITLE COMMAND...
  local scale=$1 title=$2
  shift 2
  QT_SCALE_FACTOR=$scale "$@" >>"$tmp/programs.log" 2>&1 &
  pid=$!
  children+=("$pid")
  win=$(window "$title")
  eval "$(xdotool getwindowgeometry --shell "$win" | grep -E '^(X|Y)=')"
  wx=$X wy=$Y
  settle
}
stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
# Screen coordinates of a point in the window's own (unscaled) coordinates.
at() { awk -v x="$1" -v y="$2" -v s="$s" -v wx="$wx" -v wy="$wy" 'BEGIN { printf "%d %d", wx + int(x * s), wy + int(y * s) }'; }
rect() { awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" -v s="$s" -v wx="$wx" -v wy="$wy" \
  'BEGIN { printf "%d %d %d %d", wx + int(x * s), wy + int(y * s), int(w * s + 0.999), int(h * s + 0.999) }'; }
# The last drawing after the event just sent, in ms, or the round fails.
timed() {
  local r
  r=$(xp waitidle "$quiet" 300000 "$pid")
  [ "$r" != none ] || { echo "nothing was drawn after: $1" >&2; exit 1; }
  awk '{ print $2 }' <<<"$r"
}
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || true; }
away() { xq move 2 2; } # off the window: no tooltip, no hover

# ---- design files

# N designs under "eine Bande" as a club keeps them: Windows-1252, German names and texts.
designs_utf8() { # N FIRST COUNT DESCRIPTION-PREFIX
  awk -v first="$2" -v count="$3" -v pre="$4" 'BEGIN {
    split("Übung Abstoß Zweibänder Kreuz Mäander Öffnung Fächer Rückläufer", P, " ")
    for (i = first; i < first + count; i++)
      printf "%s%d={400|150|180|230|120|90|565|4|565|4|565|4|565|4|565|4}158|408|302|300;302|300|42|120;(%sÜbung für den Verein Nr. %d, mit Effet gespielt)\n", P[i % 8 + 1], i, pre, i }'
}
design_file() { # N PATH
  { echo "[eine Bande]"; designs_utf8 "$1" 0 "$1" ""; } | iconv -f utf-8 -t cp1252 | sed 's/$/\r/' >"$2"
}
stored() { grep -c '=' "$1"; }

# ---- start-up

measure_start() {
  local dir=$tmp/start
  mkdir -p "$dir"
  design_file 1000 "$dir/Karomat.ini"
  echo "Start-up: $((2 * rounds)) rounds, whole processes to their first drawing"
  for r in $(seq $((2 * rounds))); do
    for s in $scales; do
      local order="bare karomat"
      ((r % 2)) || order="karomat bare"
      for p in $order; do
        local cmd=("$bare")
        [ "$p" = karomat ] && cmd=("$karomat" --designs "$dir/Karomat.ini")
        local reply
        reply=$(xp launch 300 20000 2000 env QT_SCALE_FACTOR="$s" "${cmd[@]}")
        [ "$reply" != none ] || { echo "$p drew nothing at scale $s" >&2; exit 1; }
        read -r first last _ _ _ rss _ <<<"$reply"
        record "start.$p.$s" "$first"
        record "drawn.$p.$s" "$last"
        record "rss.$p.$s" "$(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')"
      done
    done
  done
}

# A row of the report: Karomat's figures for KEY at SCALE, the bare window's, and their ratio.
against_bare() { # LABEL KEY SCALE
  line "%-34s %-24s %-24s %s" "$1" "$(summary 1 <"$(fig "$2.karomat.$3")")" \
    "$(summary 1 <"$(fig "$2.bare.$3")")" "$(ratio "$(fig "$2.karomat.$3")" "$(fig "$2.bare.$3")")"
}

report_start() {
  line "%s" ""
  line "%-34s %-24s %-24s %s" "START-UP (ms, MiB)" "Karomat" "bare window" "Karomat / bare"
  for s in $scales; do
    against_bare "first drawing, scale $s" start "$s"
    against_bare "last drawing of the start, scale $s" drawn "$s"
    against_bare "resident memory 2 s later, scale $s" rss "$s"
  done
}

# ---- the protractor following the pointer

measure_overlay() {
  local dir=$tmp/overlay
  mkdir -p "$dir"
  design_file 1000 "$dir/Karomat.ini"
  echo "Overlay: $rounds rounds of $moves pointer moves, one every $move_period µs"
  for r in $(seq "$rounds"); do
    for s in $scales; do
      local order="bare karomat"
      ((r % 2)) || order="karomat bare"
      for p in $order; do
        if [ "$p" = karomat ]; then
          start "$s" "$title_main" "$karomat" --designs "$dir/Karomat.ini"
          # A right click on the table: the protractor, on since the start, follows the pointer.
          xq move $(at 210 309)
          xq click 3
          settle
        else
          start "$s" "$title_bare" "$bare"
        fi
        # Over the table, from (40, 100) to (300, 500) and back.
        xq move $(at 50 109)
        settle
        local reply sent cpu frames
        reply=$(xp moves $(at 50 109) $(at 310 509) "$moves" "$move_period" "$pid")
        read -r sent _ cpu frames _ <<<"$reply" # moves sent, wall ms, CPU ms, drawings, last
        stop
        record "move.$p.$s" "$(awk -v c="$cpu" -v n="$sent" 'BEGIN { printf "%.1f", c * 1000 / n }')"
        record "frames.$p.$s" "$frames"
      done
    done
  done
}

report_overlay() {
  line "%s" ""
  line "%-34s %-24s %-24s %s" "POINTER MOVES (CPU µs a move)" "Karomat, protractor on" "bare window" "Karomat / bare"
  for s in $scales; do
    against_bare "1,000 moves a second, scale $s" move "$s"
    line "%-34s %-24s %-24s" "  damage reports in $moves moves" "$(summary 0 <"$(fig frames.karomat.$s)")" \
      "$(summary 0 <"$(fig frames.bare.$s)")"
  done
}

# ---- clicks on a big design file

combo=(384 69 109 21)      # the cushion-count box
info=(377 281 164 74)      # the description box
# Opens the cushion-count box and clicks entry K of its list; the click is the one timed.
choose() { # K
  xq move $(at 485 79)
  xq click 1
  # Its list is a window of its own; xdotool does not find it by name, xwininfo does.
  local geometry=""
  for _ in $(seq 100); do
    for id in $(xwininfo -root -children | awk '$2 == "\"Karomat\":" { print $1 }'); do
      xwininfo -id "$id" | grep -q IsViewable && geometry=$(xwininfo -id "$id" | awk '/-geometry/ { print $2 }')
    done
    [ -n "$geometry" ] && break
    sleep 0.05
  done
  [[ $geometry =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || { echo "the cushion-count list did not open" >&2; exit 1; }
  local WIDTH=${BASH_REMATCH[1]} HEIGHT=${BASH_REMATCH[2]} X=${BASH_REMATCH[3]} Y=${BASH_REMATCH[4]}
  settle
  xq move $((X + WIDTH / 2)) $((Y + HEIGHT * (2 * $1 + 1) / 8))
  xq click 1
}
table_click() { # X Y BUTTON: with Shift, as a segment is recorded
  xq move $(at $((10 + $1)) $((9 + $2)))
  xdotool keydown shift
  xq click "$3"
  xdotool keyup shift
}

measure_clicks() { # N
  local n=$1
  for s in $scales; do
    local dir=$tmp/clicks-$n-$s
    mkdir -p "$dir"
    local ini=$dir/Karomat.ini
    design_file "$n" "$ini"
    echo "Clicks at $n designs, scale $s: $rounds rounds"
    start "$s" "$title_main" "$karomat" --designs "$ini"
    # A text cursor blinks in these boxes when they have the focus; its drawing is not counted.
    xq ignore $(rect "${combo[@]}")
    xq ignore $(rect "${info[@]}")
    choose 0
    settle
    local r key before box t notice clip
    for r in $(seq "$rounds"); do
      key=$n.$s
      # The reference: a button that draws the table again.
      xq move $(at 731 93)
      xq click 1
      t=$(timed "Design ausblenden")
      record "floor.$key" "$t"
      settle

      # Choosing the count: another count first, so that the list changes.
      choose 1
      settle
      choose 0
      t=$(timed "choosing the count")
      record "count.$key" "$t"
      settle

      # "Ja" of a delete: the first name in the list, then Return on the question's "Ja".
      before=$(stored "$ini")
      xq move $(at 545 59)
      xq click 1
      settle
      xq click 3
      box=$(window '^Karomat$')
      away
      focus "$box"
      settle
      xq key Return
      t=$(timed "Ja of a delete")
      record "delete.$key" "$t"
      gone '^Karomat$'
      [ "$(stored "$ini")" -eq $((before - 1)) ] || { echo "the delete did not happen" >&2; exit 1; }
      settle

      # Enter in the save dialog: a new design of two segments, then its name.
      focus "$win"
      xq move $(at 438 106)
      xq click 1
      settle
      xdotool key F1
      table_click 158 408 1
      table_click 302 300 3
      xdotool key F2
      table_click 302 300 1
      table_click 42 120 3
      xq move $(at 731 237)
      xq click 1
      box=$(window 'Design speichern$')
      focus "$box"
      xdotool type "Neu$r"
      away
      settle
      xq key Return
      t=$(timed "Enter in the save dialog")
      record "save.$key" "$t"
      grep -q "^Neu$r=" "$ini" || { echo "the design was not saved" >&2; exit 1; }
      settle

      # "Ja, alle" of a paste of designs the file holds, then the "OK" of its summary.
      { echo "[eine Bande]"; designs_utf8 "$n" $((n - pasted)) "$pasted" "neu $r: "; } >"$dir/paste.txt"
      xclip -quiet -selection clipboard <"$dir/paste.txt" >/dev/null 2>&1 &
      clip=$!
      children+=("$clip")
      # From a button, not a text box: Ctrl+V then pastes designs, not text.
      focus "$win"
      xq move $(at 731 93)
      xq click 1
      away
      settle
      xq key v c
      box=$(window '^Karomat$')
      focus "$box"
      xdotool key Tab # from "Ja" to "Ja, alle"
      settle
      xq key Return
      t=$(timed "Ja, alle")
      record "pasteyes.$key" "$t"
      notice=$(window '^Karomat$' "$box")
      focus "$notice"
      settle
      xq key Return
      t=$(timed "OK after a paste")
      record "pasteok.$key" "$t"
      gone '^Karomat$'
      [ "$(grep -c "(neu $r: " "$ini")" -eq "$pasted" ] || { echo "the paste did not replace every design" >&2; exit 1; }
      kill "$clip" 2>/dev/null || true
      settle
    done
    xq ignore
    stop
  done
}

report_clicks() {
  line "%s" ""
  line "%-40s %-10s %-24s %-24s %s" "CLICKS (ms to the last drawing)" "designs" "scale 1" "scale 2" "ratio to the reference, 1 | 2"
  local what label n s cells
  for what in floor count delete save pasteyes pasteok; do
    case $what in
      floor) label="reference: \"Design ausblenden\"" ;;
      count) label="choosing the count (list refilled)" ;;
      delete) label="\"Ja\" of a delete, to the list" ;;
      save) label="Enter in the save dialog" ;;
      pasteyes) label="\"Ja, alle\" of a paste of $pasted" ;;
      pasteok) label="its \"OK\", to the list" ;;
    esac
    for n in $designs_list; do
      cells=()
      local ratios=()
      for s in 1 2; do
        if [[ " $scales " == *" $s "* ]]; then
          cells+=("$(summary 1 <"$(fig $what.$n.$s)")")
          [ "$what" = floor ] && ratios+=("1") || ratios+=("$(ratio "$(fig $what.$n.$s)" "$(fig floor.$n.$s)" | cut -d' ' -f1)")
        else
          cells+=("-")
          ratios+=("-")
        fi
      done
      line "%-40s %-10s %-24s %-24s %s" "$label" "$(thousands "$n")" "${cells[0]}" "${cells[1]}" \
        "${ratios[0]} | ${ratios[1]}"
      label=""
    done
  done
}

started=$(date '+%Y-%m-%d %H:%M')
[[ " $parts " == *" start "* ]] && measure_start
[[ " $parts " == *" overlay "* ]] && measure_overlay
if [[ " $parts " == *" clicks "* ]]; then
  for n in $designs_list; do measure_clicks "$n"; done
fi

line "%s" ""
line "Karomat as a player meets it, $started, $(nproc) cores, Xvfb; medians (min–max) over the rounds"
[[ " $parts " == *" start "* ]] && report_start
[[ " $parts " == *" overlay "* ]] && report_overlay
[[ " $parts " == *" clicks "* ]] && report_clicks
mkdir -p "$build/bench-results"
result=$build/bench-results/player-$(date '+%Y%m%d-%H%M%S').txt
printf '%s\n' "${out[@]}" >"$result"
echo
echo "Written to $result"
