#!/usr/bin/env bash
# Writes content/Ui/Components.json from the layout components' declarations, with the schema tool of a
# configured build (release, else ci, else dev; the tool is built first).
set -euo pipefail
cd "$(dirname "$0")/.."
for preset in release ci dev; do
  if [[ -f build/$preset/build.ninja ]]; then
    cmake --build "build/$preset" --target skyrend-ui-schema
    exec "build/$preset/apps/skyrend-ui-schema/skyrend-ui-schema" "$@" content/Ui/Components.json
  fi
done
echo "ui-schema: no configured build; run 'cmake --preset release' first" >&2
exit 1
