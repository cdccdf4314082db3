#!/usr/bin/env bash
# Checks that every C++ source the tree tracks is formatted to its .clang-format: a dry run that names
# each file that differs and fails if any does. `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.c')
if ! out=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  echo "$out" | grep -E '^[^ ]+:[0-9]+:[0-9]+: error' | cut -d: -f1 | sort -u | sed 's/^/format: differs: /'
  echo "format: ${#files[@]} files checked; the ones above differ from .clang-format (clang-format -i mends them)"
  exit 1
fi
echo "format: ${#files[@]} files checked, all formatted"
