#!/usr/bin/env bash
# Set-up if needed, a release build, and the Debian package build/karomat_<version>-1_<arch>.deb.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh package
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
(cd build && cpack -G DEB >/dev/null)
ls build/karomat_*.deb
