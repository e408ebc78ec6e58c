# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Sourced: debian_source FOLDER PACKAGE=VERSION unpacks Debian's source
# package into FOLDER, with its patches applied. When apt has no source
# lines, it writes them first: the same mirrors and suites as the binary
# lines, as deb-src (through sudo when not root).
debian_source() {
  local folder="$1" package="$2" list
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
  if ! apt-get source --print-uris "$package" >/dev/null 2>&1; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      list=/etc/apt/sources.list.d/debian-src.sources
      sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$folder.deb-src"
    else
      list=/etc/apt/sources.list.d/debian-src.list
      sed -n -e 's/^deb /deb-src /p' /etc/apt/sources.list >"$folder.deb-src"
    fi
    "${as_root[@]}" install -m 644 "$folder.deb-src" "$list"
    rm "$folder.deb-src"
    echo "Enabled Debian's source packages in $list"
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  fi
  mkdir -p "$folder"
  (cd "$folder" && apt-get source -qq "$package")
}
