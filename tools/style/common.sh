# Shared by apply.sh and check.sh: the formatter and the C++ files it covers.

# clang-format 14: another version lays some lines out otherwise. CLANG_FORMAT overrides.
style_clang_format() {
  local candidate
  for candidate in ${CLANG_FORMAT:-} clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null 2>&1 &&
       "$candidate" --version | grep -q 'version 14\.'; then
      echo "$candidate"
      return 0
    fi
  done
  echo "clang-format 14 not found (apt-get install clang-format-14, or set CLANG_FORMAT)" >&2
  return 1
}

# Every C++ file of ours, tracked or new, one per line.
style_cpp_files() {
  git ls-files --cached --others --exclude-standard -- src tests bench tools platform |
    grep -E '\.(h|hpp|cpp|cc|inl)$' | sort -u
}
