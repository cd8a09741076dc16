#!/usr/bin/env bash
# Sets up and builds coopmod, then runs the whole test suite.
# Usage: scripts/test.sh [BUILD_DIR] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
scripts/setup.sh "$@"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
