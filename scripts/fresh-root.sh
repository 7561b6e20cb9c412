# SPDX-License-Identifier: MIT
# Sourced by the fresh-system checks (check-fresh-debian.sh, check-fresh-package.sh): makes a
# minimal Debian 12 root and mounts in it what programs inside need. The caller sets work (its
# work folder) and may set MIRROR, SECURITY_MIRROR and KEEP=1 (keep the root afterwards). At exit
# everything mounted is unmounted and the root removed unless KEEP=1.

mirror=${MIRROR:-http://deb.debian.org/debian}
security=${SECURITY_MIRROR:-http://deb.debian.org/debian-security}
root="$work/root"

mounted=()
fresh_root_cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -l "${mounted[i]}" 2>/dev/null || true
  done
  if [ "${KEEP:-0}" != 1 ]; then
    rm -rf --one-file-system "$root"
  fi
}

mount_in() { # mount_in <options...> <target inside the root>
  local target="$root/${*: -1}"
  mkdir -p "$target"
  mount "${@:1:$#-1}" "$target"
  mounted+=("$target")
}

# Checks the start (root user, no root yet), sends the output to <work>/check.log as well and
# arranges the cleanup. Exit status 2 for a wrong start.
fresh_root_start() { # fresh_root_start <script name>
  if [ "$(id -u)" -ne 0 ]; then
    echo "$1: run as root (debootstrap, chroot and mounts need it)" >&2
    exit 2
  fi
  if [ -e "$root" ]; then
    echo "$1: $root exists already; give an empty work folder" >&2
    exit 2
  fi
  mkdir -p "$work"
  exec > >(tee -a "$work/check.log") 2>&1
  trap fresh_root_cleanup EXIT
}

# Makes the root (mmdebstrap when installed, debootstrap otherwise); exit status 3 when it could
# not be made (the archive could not be reached, for instance).
fresh_root_make() {
  echo "== $(date -u '+%F %T') minimal Debian 12 root from $mirror"
  local sources="deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main"
  if command -v mmdebstrap >/dev/null; then
    if ! mmdebstrap --variant=minbase --mode=root bookworm "$root" "$sources"; then
      echo "== the root could not be made (mmdebstrap failed; see above)"
      exit 3
    fi
  else
    if ! debootstrap --variant=minbase bookworm "$root" "$mirror"; then
      echo "== the root could not be made (debootstrap failed; see above)"
      exit 3
    fi
    printf '%s\n' "$sources" >"$root/etc/apt/sources.list"
  fi
}

# Name resolution, /proc, /sys and a /dev of its own (no bind of the host's, so that nothing
# mounted below it can reach the host).
fresh_root_mount() {
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount_in -t proc proc /proc
  mount_in -t sysfs sysfs /sys
  mount_in -t tmpfs -o mode=755 tmpfs /dev
  cp -a /dev/null /dev/zero /dev/full /dev/random /dev/urandom /dev/tty "$root/dev/"
  ln -s /proc/self/fd "$root/dev/fd"
  ln -s /proc/self/fd/0 "$root/dev/stdin"
  ln -s /proc/self/fd/1 "$root/dev/stdout"
  ln -s /proc/self/fd/2 "$root/dev/stderr"
  mount_in -t devpts -o newinstance,ptmxmode=0666 devpts /dev/pts
  ln -s pts/ptmx "$root/dev/ptmx"
  mount_in -t tmpfs -o mode=1777 tmpfs /dev/shm
}

# Runs a command inside the root with a clean environment and extra variables NAME=value first:
#   in_root [NAME=value...] -- command...
in_root() {
  local vars=()
  while [ "$1" != "--" ]; do vars+=("$1"); shift; done
  shift
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
    "${vars[@]}" "$@"
}
