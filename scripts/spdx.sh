#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Every source file of the project names its licence in an SPDX header.
#   scripts/spdx.sh          checks, and lists the files without one (exit 1)
#   scripts/spdx.sh --add    adds the header where it is missing
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

licence="SPDX-License-Identifier: GPL-3.0-or-later"
owner="SPDX-FileCopyrightText: 2026 The Tomewise developers"
add=no
[ "${1:-}" = "--add" ] && add=yes

missing=0
while IFS= read -r file; do
  head -n 5 "$file" | grep -q "$licence" && continue
  if [ "$add" = no ]; then
    echo "no SPDX header: $file"
    missing=1
    continue
  fi
  case "$file" in
    *.cpp|*.h) comment="//" ;;
    *) comment="#" ;;
  esac
  header="$comment $licence"$'\n'"$comment $owner"
  tmp="$(mktemp)"
  if head -n 1 "$file" | grep -q '^#!'; then
    { head -n 1 "$file"; printf '%s\n' "$header"; tail -n +2 "$file"; } > "$tmp"
  else
    { printf '%s\n' "$header"; cat "$file"; } > "$tmp"
  fi
  chmod --reference="$file" "$tmp"
  mv "$tmp" "$file"
done < <(git ls-files -- '*.cpp' '*.h' '*.sh' '*.py' 'CMakeLists.txt' '*/CMakeLists.txt' '.ci/run' 'packaging/tomewise-launch' \
           ':!:fuzz/corpus/*')
exit "$missing"
