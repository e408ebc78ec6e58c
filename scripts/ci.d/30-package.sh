#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# ci-only: installs the built package system-wide, so the README's test command skips it.
# Builds the Debian package, installs it, checks that the installed programs
# run and that the desktop entry is valid, then removes the package again.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"

scripts/deps.sh build package package-checks screenshot metainfo
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

build="build/package"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTOMEWISE_BUILD_TESTS=OFF -DTOMEWISE_BUILD_BENCH=OFF -DTOMEWISE_BUILD_FUZZ=OFF
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/tomewise_*.deb
(cd "$build" && cpack -G DEB)

debs=("$build"/tomewise_*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one tomewise_*.deb in $build"; exit 1; }
deb="${debs[0]}"

# The dependencies come from the libraries the programs link, and from what
# the window loads at run time: the X11 platform plugin, Qt's Russian
# translation and its font. The Wayland platform plugin is recommended.
depends="$(dpkg-deb -f "$deb" Depends)"
recommends="$(dpkg-deb -f "$deb" Recommends)"
echo "Depends: $depends"
echo "Recommends: $recommends"
for dependency in libc6 libstdc++6 libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-extra; do
  case ", $depends," in *", $dependency"[\ ,]*) ;; *) echo "FAIL: Depends lacks $dependency"; exit 1 ;; esac
done
for recommended in qt6-wayland libnotify-bin; do
  case ", $recommends," in *", $recommended"[\ ,]*) ;; *) echo "FAIL: Recommends lacks $recommended"; exit 1 ;; esac
done
echo "Installed-Size: $(dpkg-deb -f "$deb" Installed-Size) KiB"

# Leave the machine as it was: remove the package afterwards unless it was
# installed before this check.
was_installed=no
if dpkg-query -W -f='${Status}' tomewise 2>/dev/null | grep -q 'install ok installed'; then
  was_installed=yes
fi
workdir="$(mktemp -d)"
cleanup() {
  rm -rf "$workdir"
  if [ "$was_installed" = no ]; then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq tomewise || true
  fi
}
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "./$deb"

for file in /usr/bin/tomewise /usr/bin/tomewise-export \
            /usr/share/applications/tomewise.desktop \
            /usr/share/icons/hicolor/scalable/apps/tomewise.svg \
            /usr/share/metainfo/org.tomewise.tomewise.metainfo.xml \
            /usr/share/doc/tomewise/copyright /usr/share/doc/tomewise/changelog.gz; do
  [ -e "$file" ] || { echo "FAIL: $file is not installed"; exit 1; }
done
desktop-file-validate /usr/share/applications/tomewise.desktop

# The installed program, started in a folder holding a catalogue, is still
# running when the timeout ends it (exit 124).
cp data/sample/bBook.tmw data/sample/bJanr.tmw data/sample/bPolka.tmw "$workdir/"
status=0
(cd "$workdir" && QT_QPA_PLATFORM=offscreen timeout 5 /usr/bin/tomewise) || status=$?
if [ "$status" -ne 124 ]; then
  echo "FAIL: /usr/bin/tomewise ended with status $status instead of running"
  exit 1
fi

# The installed export reads the same catalogue and leaves its files alone.
sums_before="$(cd "$workdir" && sha256sum bBook.tmw bJanr.tmw bPolka.tmw)"
(cd "$workdir" && /usr/bin/tomewise-export --output books.csv)
header="$(head -n 1 "$workdir/books.csv")"
[ "$header" = $'"ID","Автор(ы)","Название","Год издания","Жанр/Область","Полка"\r' ] || { echo "FAIL: CSV header is: $header"; exit 1; }
rows=$(($(wc -l < "$workdir/books.csv") - 1))
books="$(head -n 1 "$workdir/bBook.tmw" | tr -d '\r')"
[ "$rows" -eq "$books" ] || { echo "FAIL: CSV has $rows rows for $books books"; exit 1; }
[ "$(cd "$workdir" && sha256sum bBook.tmw bJanr.tmw bPolka.tmw)" = "$sums_before" ] || { echo "FAIL: the export changed the catalogue"; exit 1; }

# Further checks of the installed package, each its own script.
for check in scripts/ci.d/package.d/*.sh; do
  [ -e "$check" ] || continue
  echo "== $check"
  started=$SECONDS
  DEB="$deb" bash "$check"
  echo "   ($((SECONDS - started)) s)"
done

echo "package: $(basename "$deb") installs, tomewise starts, tomewise-export exports $rows books, desktop entry valid"
