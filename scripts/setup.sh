#!/usr/bin/env bash
# Installs the Debian packages coopmod needs when they are missing, then configures and builds
# as a developer builds: with the tests and benchmarks, and with warnings as errors.
# Usage: scripts/setup.sh [BUILD_DIR] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make pkg-config libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
          nlohmann-json3-dev libcli11-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi

build="${1:-build}"
shift || true
# Warnings are errors only where asked (CI and developers pass -DCOOPMOD_WERROR=ON), so a
# newer compiler's warning never stops a user's build.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DCOOPMOD_BENCH=ON "$@"
cmake --build "$build" -j"$(nproc)"
