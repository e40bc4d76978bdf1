#!/usr/bin/env bash
# Installs the dependencies, builds the release preset and runs the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target skyrend
exec ./build/release/apps/skyrend/skyrend "$@"
