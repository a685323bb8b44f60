#!/usr/bin/env bash
# Fails, naming the files, when a C++ file is not laid out as .clang-format says
# (tools/style/apply.sh mends it).
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/style/common.sh
format=$(style_clang_format)
if ! style_cpp_files | xargs -r -P 4 -n 50 "$format" --dry-run -Werror --style=file; then
  echo "not formatted: run tools/style/apply.sh" >&2
  exit 1
fi
