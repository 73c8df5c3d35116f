#!/usr/bin/env bash
# Set-up if needed, then every test: unit and widget tests, the end-to-end run under Xvfb and
# the fuzzers.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
cd build
ctest --output-on-failure -j2
