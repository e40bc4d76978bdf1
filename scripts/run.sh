#!/usr/bin/env bash
# Installs the dependencies, builds the release preset and runs the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
# CMAKE_BUILD_PARALLEL_LEVEL, when set, chooses the build jobs (a small machine); else every processor.
cmake --build --preset release -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target skyrend
exec ./build/release/apps/skyrend/skyrend "$@"
