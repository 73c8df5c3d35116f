#!/usr/bin/env bash
# Installs what Karomat needs on Debian 12, only what is missing, and quietly when there is
# nothing to do. "run" (the default) is what building and running takes; "package" adds the
# packaging tools; "test" adds those and the test tools. Called by start.sh, package.sh and
# test.sh.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config zlib1g-dev
  qt6-base-dev qt6-translations-l10n libgl-dev libqt6sql6-sqlite libsqlite3-dev
  fonts-liberation fonts-dejavu-core
)
if [ "${1:-run}" = package ] || [ "${1:-run}" = test ]; then
  packages+=(dpkg-dev file)
fi
if [ "${1:-run}" = test ]; then
  packages+=(
    zlib1g-dev libbenchmark-dev sqlite3
    clang libclang-rt-14-dev
    xvfb xauth xdotool xclip x11-utils imagemagick python3 libxdamage-dev libxtst-dev
    desktop-file-utils appstream poppler-utils
  )
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Please run as root or install sudo." >&2; exit 1; }
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
