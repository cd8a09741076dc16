#!/usr/bin/env bash
# Sets up and builds coopmod, then runs its main command.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
build/src/coopmod demo --root build/demo
