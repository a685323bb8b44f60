#!/usr/bin/env bash
# Brings the C++ code to its one style: data members spelled `_name` become `name_`, then every
# file is laid out by .clang-format. Running it again changes nothing.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/style/common.sh
format=$(style_clang_format)
python3 tools/style/rename_members.py src tests bench tools platform
style_cpp_files | xargs -r -P 4 -n 50 "$format" -i --style=file
echo "formatted with $format"
