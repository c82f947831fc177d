#!/usr/bin/env bash
# Palmora set-up: installs the missing Debian packages, builds the game and its data folder, then
#   bash setup.sh play   starts the game from build/game/
#   bash setup.sh test   runs the whole test suite headless and ends with "N passed, N failed"
#   bash setup.sh build  only builds
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here"
what=${1:-play}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local missing=()
  while read -r pkg; do
    case "$pkg" in ''|'#'*) continue ;; esac
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done < tools/packages.txt
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

build() {
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$jobs"
}

run_tests() {
  local log=build/ctest.log
  set +e
  (cd build && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
     ctest -j "$(nproc 2>/dev/null || echo 2)" --output-on-failure --timeout 600) 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  set -e
  local line total failed
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then
    echo "0 passed, 1 failed"
    return 1
  fi
  failed=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
  total=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/')
  echo "$((total - failed)) passed, $failed failed"
  return "$rc"
}

install_packages
build
case "$what" in
  play) cd build/game && exec ./palmora ;;
  test) run_tests ;;
  build) ;;
  *) echo "usage: bash setup.sh [play|test|build]" >&2; exit 2 ;;
esac
