#!/usr/bin/env bash
# Checks that every tracked C++ source and header is laid out as
# .clang-format says, and names each line that is not.
# Usage: check_format.sh SOURCE_ROOT CLANG_FORMAT
set -euo pipefail
root="$1"
clang_format="$2"
# Another version lays some lines out otherwise.
version="$("$clang_format" --version)"
case "$version" in
  *" version 14."*) ;;
  *) echo "the layout is clang-format 14's; $clang_format is: $version" >&2; exit 1 ;;
esac
cd "$root"
git ls-files -z '*.cpp' '*.h' | xargs -0 "$clang_format" --dry-run -Werror
