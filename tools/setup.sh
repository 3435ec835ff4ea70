#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with, where they are missing.
# Usage: tools/setup.sh [--player | --data | --libraries]
#   --player  only what building and running the desktop player needs (tools/play.sh)
#   --data    also what the data generators use
#   --libraries  print the library packages (the target's, for a cross build) and install nothing
set -euo pipefail

# The libraries the player links and loads, and those the tests add (a cross build takes these
# from the target's own archive: tools/cross.sh reads them with --libraries).
libraries=(
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev libpng-dev
    libfreetype-dev libharfbuzz-dev
    libpugixml-dev zlib1g-dev libsqlite3-dev libphysfs-dev
    libegl1 libegl-mesa0 libgl1-mesa-dri libgles2
)
test_libraries=(libgtest-dev libgmock-dev libbenchmark-dev openjdk-17-jdk-headless)
if [[ "${1:-}" == "--libraries" ]]; then
    printf '%s\n' "${libraries[@]}" "${test_libraries[@]}"
    exit 0
fi

# Building and running the player.
packages=(cmake ninja-build g++ pkg-config "${libraries[@]}")
if [[ "${1:-}" != "--player" ]]; then
    # Developing it: the tests, the benchmarks and their tools.
    packages+=(
        git python3
        "${test_libraries[@]}"
        clang libc++-dev libc++abi-dev
        xvfb xauth
        desktop-file-utils appstream
    )
fi
if [[ "${1:-}" == "--data" ]]; then
    packages+=(python3-pil librsvg2-bin sox libsox-fmt-all vorbis-tools)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
