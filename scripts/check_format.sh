#!/usr/bin/env bash
# Fails when a C++ file of the repository is not as .clang-format lays it out, and
# names the files. scripts/test.sh runs it first (QUIBBO_FORMAT_CHECK=0 leaves it out).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
command -v clang-format >/dev/null || { echo "check_format: clang-format is not installed" >&2; exit 1; }
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
