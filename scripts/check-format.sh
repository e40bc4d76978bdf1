#!/usr/bin/env bash
# Fails when a tracked C++ source differs from the repository's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.h' '*.hpp' '*.cpp' | xargs -0 -n 64 clang-format --dry-run -Werror
echo "format: every C++ source matches .clang-format"
