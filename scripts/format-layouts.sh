#!/usr/bin/env bash
# Rewrites the screen layouts of content/Ui (Skin.json and Components.json included) in the one layout form
# that scripts/test.sh checks. Uses the content tool of the first configured tree of build/release and
# build/ci (brought up to date), else configures the release preset and builds only the tool.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=
for candidate in release ci; do
  if [[ -f build/$candidate/CMakeCache.txt ]]; then
    preset=$candidate
    break
  fi
done
if [[ -z $preset ]]; then
  preset=release
  cmake --preset release
fi
cmake --build --preset "$preset" --target skyrend-content
"build/$preset/apps/skyrend-content/skyrend-content" --format-ui content/Ui
