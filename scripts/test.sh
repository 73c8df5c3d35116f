#!/usr/bin/env bash
# Set-up if needed, then every test: the unit and widget tests, the layout check, the
# end-to-end run under Xvfb and the fuzzers in the release build (warnings are errors, the
# benchmarks must build); then the unit and widget tests once more under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh test

bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -DKAROMAT_BUILD_TESTS=ON -DKAROMAT_BUILD_BENCH=ON \
  -DKAROMAT_FUZZ=ON -DKAROMAT_WERROR=ON
(cd build && ctest --output-on-failure -j2)

bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAROMAT_SANITIZE=ON -DKAROMAT_BUILD_TESTS=ON \
  -DKAROMAT_BUILD_BENCH=OFF -DKAROMAT_FUZZ=OFF -DKAROMAT_WERROR=ON
(cd build-asan && ctest --output-on-failure -j2 -E '^e2e_')
