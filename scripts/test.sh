#!/usr/bin/env bash
# Installs the dependencies, checks the sources' format, builds the release game with clang (warnings as errors),
# checks the screen layouts' form and that the run command starts it, then builds the ci preset (sanitizers,
# warnings as errors) and runs every test.
# The tests run under xvfb-run (a virtual X display with Mesa's software OpenGL), so the screenshot
# tests draw for real; SKYREND_REQUIRE_DISPLAY makes them fail rather than skip if no window opens.
# -noreset: by default Xvfb resets when its last client disconnects and refuses connections meanwhile,
# so a test that opens a window right after another closed one could find no display on a busy machine.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each stage's wall time, printed as it ends, so a slow CI run shows where its time went.
stage_start=$SECONDS
stage() { echo "stage: $1 took $((SECONDS - stage_start)) s"; stage_start=$SECONDS; }
# The sanitized build takes about 12 GB and the compiler cache up to its own limit: say what there is, so a
# run that stops on a full disk shows why.
echo "disk: $(df -h --output=avail . | tail -1 | tr -d ' ') free in $(pwd)"
bash scripts/install-deps.sh
# Every C++ source must match .clang-format before anything is built.
bash scripts/check-format.sh
stage "dependencies and format"
# Sanitized builds of the larger translation units take up to ~3 GiB each: keep the jobs within memory.
mem_gib=$(awk '/MemTotal/ {print int($2 / 1048576)}' /proc/meminfo)
jobs=$(( mem_gib / 3 ))
(( jobs < 1 )) && jobs=1
(( jobs > $(nproc) )) && jobs=$(nproc)
# Unsanitized optimised clang compiles without debug information peak at ~1.5 GiB.
light_jobs=$(( mem_gib * 2 / 3 ))
(( light_jobs < 1 )) && light_jobs=1
(( light_jobs > $(nproc) )) && light_jobs=$(nproc)

# The release build is the second compiler's check: clang, the libraries, apps and benchmarks, warnings as
# errors (the suites build once, with gcc and the sanitizers, below). It is also what the README's run
# command builds, so that command then only starts the game.
cmake --preset release -DSKYREND_WERROR=ON
cmake --build --preset release -j "$light_jobs"
stage "release build (clang, warnings as errors)"

# The screen layouts are in the one layout form (docs/CONTENT-PIPELINE.md), checked with the release build's
# content tool.
if ! ./build/release/apps/skyrend-content/skyrend-content --check-ui-format content/Ui; then
  echo "layouts: content/Ui is not in the layout form; scripts/format-layouts.sh rewrites it" >&2
  exit 1
fi
echo "layouts: every file of content/Ui is in the layout form"
# The component table is what the layout components declare (docs/UI.md).
if ! ./build/release/apps/skyrend-ui-schema/skyrend-ui-schema --check content/Ui/Components.json; then
  echo "layouts: content/Ui/Components.json is not what the components declare; scripts/ui-schema.sh rewrites it" >&2
  exit 1
fi
echo "layouts: the component table is what the components declare"

# The README's run command, for a few frames: it must build the game and exit 0, without a display
# (headless) and in a window on a virtual display.
env -u DISPLAY bash scripts/run.sh --frames 30
xvfb-run -a -s "-screen 0 1280x720x24 -noreset" ./build/release/apps/skyrend/skyrend --frames 30
echo "run command: the game ran 30 frames headless and in a window, and exited 0 both times"
stage "run command"

cmake --preset ci
cmake --build --preset ci -j "$jobs"
stage "ci build (gcc, sanitizers, warnings as errors)"
# ctest's own last lines give the tests' time (nothing is printed after them).
SKYREND_REQUIRE_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x720x24 -noreset" ctest --preset ci -j "$(nproc)"
