#!/usr/bin/env bash
# Configures (with the given CMake options) and builds FOLDER; prints the build log only when
# the build fails. Usage: build.sh FOLDER [CMAKE OPTIONS...]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
folder=$1
shift
cmake -S . -B "$folder" -G Ninja "$@" >/dev/null
log=$(mktemp)
if ! cmake --build "$folder" >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
grep -iE 'warning' "$log" || true
rm -f "$log"
