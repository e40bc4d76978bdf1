#!/usr/bin/env bash
# Installs the dependencies, builds the ci preset (sanitizers, warnings as errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset ci
# Sanitized builds of the larger translation units take up to ~3 GiB each: keep the jobs within memory.
mem_gib=$(awk '/MemTotal/ {print int($2 / 1048576)}' /proc/meminfo)
jobs=$(( mem_gib / 3 ))
(( jobs < 1 )) && jobs=1
(( jobs > $(nproc) )) && jobs=$(nproc)
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$(nproc)"
