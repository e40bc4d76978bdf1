#!/usr/bin/env bash
# Installs the dependencies, builds the ci preset (sanitizers, warnings as errors) and runs every test.
# The tests run under xvfb-run (a virtual X display with Mesa's software OpenGL), so the screenshot
# tests draw for real; SKYREND_REQUIRE_DISPLAY makes them fail rather than skip if no window opens.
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
SKYREND_REQUIRE_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset ci -j "$(nproc)"
