#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Style checks; any finding fails the step:
#  - every source file names its licence (scripts/spdx.sh);
#  - every C++ file of src/, tests/, bench/, fuzz/ and tools/ is formatted as
#    the root .clang-format says;
#  - every .cpp file of src/, tests/, bench/ and tools/ is compiled by the
#    build (the build files list sources by name; fuzz/ has a build of its own);
#  - clang-tidy, with the checks of the root .clang-tidy, finds nothing in src/.
#   TOMEWISE_STYLE_BUILD  build folder whose compile_commands.json is used
#                         (default build/test, the one scripts/test.sh builds)
#   TOMEWISE_STYLE_JOBS   clang-tidy processes at once (default: one a core)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"

scripts/deps.sh style
build="${TOMEWISE_STYLE_BUILD:-build/test}"
jobs="${TOMEWISE_STYLE_JOBS:-$(nproc)}"

echo "== licence headers"
scripts/spdx.sh

echo "== clang-format"
find src tests bench fuzz tools -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 clang-format --dry-run -Werror

# The configuration writes compile_commands.json; the sources need not be
# built for clang-tidy, only configured.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
commands="$build/compile_commands.json"

# Every file the build compiles, relative to the tree.
compiled="$(python3 -c '
import json, os, sys
for entry in json.load(open(sys.argv[1])):
    print(os.path.relpath(os.path.join(entry["directory"], entry["file"]), sys.argv[2]))
' "$commands" "$root" | sort -u)"

echo "== every source file compiled"
# The Windows-only sources (the platform layer's Win32 half, Windows' own
# tests) are compiled by the Windows build (scripts/ci.d/50-windows.sh),
# and checked against it when it is there.
windows_only='^(src/platform/win32|tests/windows)/'
unbuilt="$(find src tests bench tools -type f -name '*.cpp' | grep -Ev "$windows_only" | sort |
  comm -23 - <(echo "$compiled"))"
windows_commands="${TOMEWISE_STYLE_WINDOWS_BUILD:-build/windows/core}/compile_commands.json"
if [ -f "$windows_commands" ]; then
  windows_compiled="$(python3 -c '
import json, os, sys
for entry in json.load(open(sys.argv[1])):
    print(os.path.relpath(os.path.join(entry["directory"], entry["file"]), sys.argv[2]))
' "$windows_commands" "$root" | sort -u)"
  unbuilt+="$(find src tests -type f -name '*.cpp' | grep -E "$windows_only" | sort |
    comm -23 - <(echo "$windows_compiled"))"
fi
if [ -n "$unbuilt" ]; then
  echo "Not compiled by any target (list them in their CMakeLists.txt):"
  echo "$unbuilt"
  exit 1
fi

echo "== clang-tidy"
grep '^src/' <<<"$compiled" |
  xargs -P "$jobs" -n 1 clang-tidy -p "$build" --quiet 2> >(grep -v ' warnings\? generated\.$' >&2)
