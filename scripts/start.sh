#!/usr/bin/env bash
# Set-up if needed, then start Karomat. Its designs are stored beside it, in build/Karomat.ini.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh run
if [ -f build/CMakeCache.txt ]; then
  bash scripts/build.sh build
else
  bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -DKAROMAT_BUILD_TESTS=OFF
fi
exec build/Karomat "$@"
