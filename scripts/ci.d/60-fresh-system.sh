#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# ci-only: makes a throw-away Debian root and mounts into it, as root.
# The README's two commands on a fresh Debian 12: mmdebstrap makes a minbase
# root with ca-certificates, sudo and git from this machine's apt sources,
# a fresh clone of the current commit goes into it, and in a chroot there
#  1. root runs scripts/run.sh under a virtual X server until the Tomewise
#     window appears (then ends it as Ctrl+C would);
#  2. a user with passwordless sudo and no terminal runs the test command's
#     install and build steps (scripts/test.sh --build-only; the tests
#     themselves run in CI's main step).
# Both use one root, in this order: the first finds only the minbase system,
# the second installs everything else the test command names. The virtual X
# server runs outside the root, so that the root gets nothing run.sh does not
# install itself. The root is a file system in memory (about 4 GiB at its
# fullest), mounted in a mount namespace of the step's own, and every
# process of the legs runs in a PID namespace of its own: root, mounts and
# processes all go when the step ends, however it ends, and the disk is
# never filled. The .deb files this machine has downloaded are lent to the
# root's apt cache through an overlay (apt still installs every package;
# what the root downloads or deletes stays in the root).
#   TOMEWISE_FRESH_MINUTES  how long each leg may take (default 40)
#   TOMEWISE_FRESH_NEED_GIB memory it wants free before it starts (default 6)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
self="$root/scripts/ci.d/$(basename "${BASH_SOURCE[0]}")"
cd "$root"

minutes="${TOMEWISE_FRESH_MINUTES:-40}"
user=reader
logs="$root/build/fresh-system"

say() { echo "60-fresh-system: $*"; }
elapsed() { echo "$(($(date +%s) - $1)) s"; }

# The lines of a log that tell why a leg failed.
show_log() {
  say "the last lines of $1:" >&2
  tail -n 40 "$1" >&2
}

# The command that runs COMMAND in the root with a clean environment, as a
# login of WHO would have it, in a session of its own: into the array `in_root`.
root_command() {
  local who="$1" home
  shift
  home="/home/$who"
  [ "$who" = root ] && home=/root
  in_root=(chroot --userspec="$who:$who" "$fresh" /usr/bin/env -i HOME="$home" USER="$who" LOGNAME="$who"
    SHELL=/bin/bash PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8)
  if [ -n "${DISPLAY:-}" ]; then in_root+=(DISPLAY="$DISPLAY" XAUTHORITY="$home/.Xauthority"); fi
  in_root+=(setsid "$@")
}

# A clone of the commit under test, owned by `who`, at `dest` in the root.
clone_into() {
  local who="$1" dest="$fresh$2"
  # No hard links: the clone's files change owner, the repository's must not.
  git clone -q --no-hardlinks --no-checkout "$root" "$dest"
  git -C "$dest" fetch -q "$root" "$commit"
  git -C "$dest" checkout -q --detach "$commit"
  chroot "$fresh" chown -R "$who:$who" "$2"
}

# --- inside the namespaces ---------------------------------------------------

# Leg 1, under xvfb-run: root's scripts/run.sh until the window is there.
window_leg() {
  local log="$logs/run.log" started program line deadline
  started=$(date +%s)
  cp "$XAUTHORITY" "$fresh/root/.Xauthority"
  mkdir -p "$fresh/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$fresh/tmp/.X11-unix"
  clone_into root /root/tomewise
  # Each step execs the next, so that the last one, the window, has this PID.
  root_command root bash -c 'cd ~/tomewise && exec scripts/run.sh'
  "${in_root[@]}" </dev/null >"$log" 2>&1 &
  program=$!
  deadline=$((started + minutes * 60))
  while :; do
    # The shown window (Qt also makes a hidden 1x1 one of the same name).
    line="$(xwininfo -root -tree 2>/dev/null | grep '"Tomewise": ("' | grep -v ' 1x1+' | head -n 1 || true)"
    [ -n "$line" ] && break
    if ! kill -0 "$program" 2>/dev/null; then
      say "as root, scripts/run.sh ended before the window appeared" >&2
      show_log "$log"
      return 1
    fi
    if [ "$(date +%s)" -gt "$deadline" ]; then
      say "as root, the window did not appear within $minutes minutes" >&2
      show_log "$log"
      return 1
    fi
    sleep 2
  done
  say "as root, scripts/run.sh showed the window after $(elapsed "$started"):$line"
  # The program saves and ends on SIGTERM as on Ctrl+C (SIGINT, which a
  # program started in the background of a script would not get).
  kill -TERM "$program"
  local status=0
  wait "$program" || status=$?
  if [ "$status" -ne 0 ]; then
    say "as root, the window ended with status $status on SIGTERM" >&2
    show_log "$log"
    return 1
  fi
  umount "$fresh/tmp/.X11-unix"
}

# Leg 2: a user with passwordless sudo, the test command's install and build.
build_leg() {
  local log="$logs/test.log" started
  started=$(date +%s)
  chroot "$fresh" useradd --create-home --shell /bin/bash "$user"
  echo "$user ALL=(ALL:ALL) NOPASSWD: ALL" >"$fresh/etc/sudoers.d/$user"
  chmod 440 "$fresh/etc/sudoers.d/$user"
  clone_into "$user" "/home/$user/tomewise"
  root_command "$user" bash -c 'cd ~/tomewise && exec scripts/test.sh --build-only'
  if ! "${in_root[@]}" </dev/null >"$log" 2>&1; then
    say "as $user, the test command's install and build failed after $(elapsed "$started")" >&2
    show_log "$log"
    return 1
  fi
  say "as $user, the test command's install and build passed in $(elapsed "$started"): $(tail -n 1 "$log")"
}

inside() {
  local started status=0
  started=$(date +%s)
  mount -t tmpfs -o size=10g,mode=755 tmpfs "$top"
  fresh="$top/root"
  mkdir -p "$top/cache" "$top/cache-work"
  # This machine's downloads below, the root's own above.
  local lend="mkdir -p \"\$1/var/cache/apt/archives\" && mount -t overlay overlay"
  lend+=" -o lowerdir=/var/cache/apt/archives,upperdir=$top/cache,workdir=$top/cache-work"
  lend+=" \"\$1/var/cache/apt/archives\""
  say "making a Debian 12 minbase root"
  if ! mmdebstrap --variant=minbase --include=ca-certificates,sudo,git --skip=cleanup/apt/cache \
    --setup-hook="$lend" bookworm "$fresh" "$sources" >"$logs/mmdebstrap.log" 2>&1; then
    show_log "$logs/mmdebstrap.log"
    return 1
  fi
  say "the root is made ($(elapsed "$started"))"
  mount -t proc proc "$fresh/proc"
  mount --rbind /sys "$fresh/sys"
  mount --rbind /dev "$fresh/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$fresh/dev/shm"
  cp /etc/resolv.conf "$fresh/etc/resolv.conf"
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$self" --window "$fresh" "$commit" || status=1
  # The second leg needs nothing of the first: it runs whatever that gave.
  DISPLAY="" XAUTHORITY="" build_leg || status=1
  return "$status"
}

case "${1:-}" in
  --inside)
    top="$2"
    commit="$3"
    sources="$4"
    inside
    exit ;;
  --window)
    fresh="$2"
    commit="$3"
    window_leg
    exit ;;
esac

# --- outside -----------------------------------------------------------------

if [ "$(id -u)" -ne 0 ]; then
  say "needs root (it makes a Debian root and mounts into it): run it as root or with sudo." >&2
  exit 1
fi
scripts/deps.sh fresh-system
started=$(date +%s)
commit="$(git rev-parse HEAD)"
# Every package the test command names, installed, and its builds, in
# memory: too little would fail a leg half-way with far less clear words.
need_mib=$((${TOMEWISE_FRESH_NEED_GIB:-6} * 1024))
free_mib=$(($(awk '/^MemAvailable:/ {print $2}' /proc/meminfo) / 1024))
if [ "$free_mib" -lt "$need_mib" ]; then
  say "the root needs about $((need_mib / 1024)) GiB of memory; $free_mib MiB are available." >&2
  exit 1
fi
mkdir -p "$logs" "$root/build/fresh-root"

# This machine's own Debian sources: the deb822 file of a Debian 12, or the
# Debian lines of an older sources.list.
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  cp /etc/apt/sources.list.d/debian.sources "$logs/sources.sources"
  sources="$logs/sources.sources"
else
  grep -E '^deb .*debian' /etc/apt/sources.list >"$logs/sources.list"
  sources="$logs/sources.list"
fi
unshare --mount --propagation private --pid --fork --kill-child \
  bash "$self" --inside "$root/build/fresh-root" "$commit" "$sources" &
namespaces=$!
# Ended from outside, the step takes its namespaces with it: unshare lets
# TERM and INT pass while its child runs, so it is killed, and its end kills
# the namespaces' first process, and with it every other one there.
trap 'kill -KILL "$namespaces" 2>/dev/null || true' TERM INT HUP
status=0
wait "$namespaces" || status=$?
while kill -0 "$namespaces" 2>/dev/null; do wait "$namespaces" || status=$?; done
if [ "$status" -eq 0 ]; then
  say "both README commands passed on a fresh Debian 12 in $(elapsed "$started")"
fi
exit "$status"
