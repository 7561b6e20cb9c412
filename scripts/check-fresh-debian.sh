#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Proves the install list on a fresh system: makes a minimal Debian 12 root, copies a clean clone
# of this repository into it and runs the README's test command (scripts/test.sh) there.
# A release tool, not part of the test run. Needs root (debootstrap, chroot, mounts).
#
#   scripts/check-fresh-debian.sh [work-folder]
#
# Environment:
#   MIRROR           Debian archive to install from (default http://deb.debian.org/debian)
#   SECURITY_MIRROR  security archive (default http://deb.debian.org/debian-security)
#   JOBS             parallel build jobs inside the root (default 2)
#   LIMIT            time limit of the test command, as for timeout(1) (default 3h)
#   KEEP=1           keep the root afterwards (default: removed)
#   CCACHE_HOST_DIR  a compiler cache folder of the host to lend to the root (default: none).
#                    ccache is then installed in the root after the README command's own
#                    packages would be, and objects are compared by compiler content; only the
#                    compile time changes, never the install list that is being checked.
# The whole output goes to <work-folder>/check.log as well. Exit status: that of the test
# command (124 when the time limit ended it), 2 for a wrong start, 3 when the root could not
# be made (the archive could not be reached, for instance).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d /var/tmp/bora-fresh.XXXXXX)}
jobs=${JOBS:-2}
limit=${LIMIT:-3h}
# shellcheck source=scripts/fresh-root.sh
. "$top/scripts/fresh-root.sh"
fresh_root_start check-fresh-debian
fresh_root_make

echo "== $(date -u '+%F %T') clean clone of $(git -C "$top" rev-parse --short HEAD) into /root/bora"
git clone --quiet --no-hardlinks "$top" "$root/root/bora"
fresh_root_mount

cache_env=()
if [ -n "${CCACHE_HOST_DIR:-}" ]; then
  mount_in --bind "$CCACHE_HOST_DIR" /var/cache/bora-ccache
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
    bash -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends ccache' >/dev/null
  cache_env=(CCACHE_DIR=/var/cache/bora-ccache CCACHE_BASEDIR=/root/bora CCACHE_NOHASHDIR=1
    CCACHE_COMPILERCHECK=content CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache)
fi

echo "== $(date -u '+%F %T') README test command: scripts/test.sh (limit $limit, $jobs jobs)"
status=0
timeout --kill-after=60 "$limit" chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  CMAKE_BUILD_PARALLEL_LEVEL="$jobs" CTEST_PARALLEL_LEVEL="$jobs" "${cache_env[@]}" \
  bash -c 'cd /root/bora && scripts/test.sh' || status=$?
echo "== $(date -u '+%F %T') scripts/test.sh ended with status $status"
exit "$status"
