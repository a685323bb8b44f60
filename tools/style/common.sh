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
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard -- src tests bench tools platform
  else
    # A copy without git (an exported tree): every file below the folders.
    find src tests bench tools platform -type f
  fi | grep -E '\.(h|hpp|cpp|cc|inl)$' | sort -u
}
