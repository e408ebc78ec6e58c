# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Sourced: debian_source FOLDER PACKAGE=VERSION unpacks Debian's source
# package into FOLDER, with its patches applied. The system's apt is left as
# it is: the source lines (the same mirrors and suites as the system's binary
# lines, as deb-src) and the package lists they give live in FOLDER.apt, a
# private apt state of this build's own, so no root rights are needed and
# nothing under /etc or /var changes.
debian_source() {
  local folder="$1" package="$2" state
  state="$(realpath -m "$folder.apt")"
  mkdir -p "$state/sources.list.d" "$state/lists/partial" "$state/cache/archives/partial" "$folder"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$state/sources.list.d/debian-src.sources"
  else
    sed -n -e 's/^deb /deb-src /p' /etc/apt/sources.list >"$state/sources.list.d/debian-src.list"
  fi
  : >"$state/sources.list"
  local apt=(apt-get -qq
    -o Dir::Etc::SourceList="$state/sources.list"
    -o Dir::Etc::SourceParts="$state/sources.list.d"
    -o Dir::State::Lists="$state/lists"
    -o Dir::Cache="$state/cache")
  # Root downloads into its own folder here: apt's sandbox user need not be
  # able to reach it.
  if [ "$(id -u)" -eq 0 ]; then apt+=(-o APT::Sandbox::User=root); fi
  if ! "${apt[@]}" source --print-uris "$package" >/dev/null 2>&1; then
    "${apt[@]}" update
  fi
  (cd "$folder" && "${apt[@]}" source "$package")
}
