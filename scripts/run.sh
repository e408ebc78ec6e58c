#!/usr/bin/env bash
# Installs what is missing, builds Tomewise and starts it on a copy of the
# bundled sample catalogue (the repository's own sample files stay as they are).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/deps.sh build
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOMEWISE_BUILD_TESTS=OFF -DTOMEWISE_BUILD_BENCH=OFF
cmake --build build/release -j "$(nproc)" --target tomewise

catalogue="$root/build/sample-catalogue"
if [ ! -e "$catalogue/bBook.tmw" ]; then
  mkdir -p "$catalogue"
  cp data/sample/bBook.tmw data/sample/bJanr.tmw data/sample/bPolka.tmw "$catalogue/"
fi
cd "$catalogue"
echo "Catalogue: $catalogue"
exec "$root/build/release/src/app/tomewise"
