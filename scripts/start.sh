#!/usr/bin/env bash
# Set-up if needed, then start Karomat. Its designs are stored beside it, in build/Karomat.ini.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
exec build/Karomat
