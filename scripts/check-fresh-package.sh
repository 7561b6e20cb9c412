#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Proves the Debian package on a fresh system: makes a minimal Debian 12 root, installs the package
# there with apt-get (which brings what it depends on), starts the installed program once as a
# new user under Xvfb (no data folder yet: the launcher makes ~/BORA, the archive check creates
# the tables, the main window appears), then removes the package and looks for anything of it
# left behind. A release tool, not part of the test run. Needs root (debootstrap, chroot, mounts).
#
#   scripts/check-fresh-package.sh [package.deb [work-folder]]     (default: out/bora_*.deb)
#
# Environment: MIRROR, SECURITY_MIRROR, KEEP=1 as for check-fresh-debian.sh.
# The whole output goes to <work-folder>/check.log, the screen with the main window to
# <work-folder>/main-window.xwd. Exit status: 0 when the package installed, started and went
# without a trace; 1 when a step failed; 2 for a wrong start; 3 when the root could not be made.
set -euo pipefail
export LC_ALL=C  # one collation for sort and comm

top=$(cd "$(dirname "$0")/.." && pwd)
deb=${1:-$(ls "$top"/out/bora_*.deb 2>/dev/null | tail -n 1)}
work=${2:-$(mktemp -d /var/tmp/bora-package.XXXXXX)}
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  echo "check-fresh-package: no package; make one with scripts/package.sh" >&2
  exit 2
fi
deb=$(readlink -f "$deb")
# shellcheck source=scripts/fresh-root.sh
. "$top/scripts/fresh-root.sh"
fresh_root_start check-fresh-package
fresh_root_make
fresh_root_mount

fail() {
  echo "== FAILED: $*"
  exit 1
}

# What the check itself uses, installed before the first picture of the files so that only the
# package and what it brings differ.
echo "== $(date -u '+%F %T') tools of the check: Xvfb, xwininfo, xwd"
in_root -- bash -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends xvfb xauth x11-utils x11-apps' >/dev/null
in_root -- useradd --create-home --shell /bin/bash utente

# Every file of the root outside the folders of package management, caches, logs and homes.
files_now() {
  in_root -- find / -xdev \( -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/cache \
    -o -path /var/log -o -path /tmp -o -path /root -o -path /home -o -path /run \) -prune \
    -o -print | sort
}
files_now >"$work/files-before"

name=$(basename "$deb")
cp "$deb" "$root/tmp/$name"
echo "== $(date -u '+%F %T') apt-get install ./$name"
in_root -- bash -c "cd /tmp && apt-get install -y -q ./$name" || fail "the package did not install"
in_root -- dpkg-query -W -f='${Package} ${Version} ${Status}\n' bora
in_root -- dpkg -L bora >"$work/package-files"
sed 's/^/   /' "$work/package-files"
in_root -- test -x /usr/bin/bora || fail "no /usr/bin/bora"
# The button bar's bitmaps are SVG: without Qt's SVG icon engine the buttons show text alone.
in_root -- bash -c 'ls /usr/lib/*/qt6/plugins/iconengines/libqsvgicon.so' >/dev/null ||
  fail "Qt's SVG icon engine was not installed with the package"

echo "== $(date -u '+%F %T') start: bora as user utente on display :7, no data folder yet"
in_root -- bash -c 'Xvfb :7 -screen 0 1280x1024x24 -nolisten tcp >/tmp/xvfb.log 2>&1 & echo $! >/tmp/xvfb.pid'
sleep 2
in_root -- runuser -u utente -- env HOME=/home/utente DISPLAY=:7 LANG=C.UTF-8 \
  bash -c 'cd /home/utente && { bora >/tmp/bora.log 2>&1 & echo $! >/tmp/bora.pid; }'
data="$root/home/utente/BORA"
title="BORA - Gestione Commerciale"
window=0
tables=-1
# The archive check has finished when the main window is up and the tables stop changing.
for ((second = 0; second < 180; second++)); do
  sleep 1
  in_root -- bash -c 'kill -0 "$(cat /tmp/bora.pid)" 2>/dev/null' || break
  in_root -- env DISPLAY=:7 xwininfo -root -tree 2>/dev/null | grep -q "\"$title\"" && window=1
  now=$(find "$data" -maxdepth 1 -iname '*.dbf' 2>/dev/null | wc -l)
  if [ "$window" = 1 ] && [ "$now" -gt 0 ] && [ "$now" = "$tables" ]; then
    stable=$((${stable:-0} + 1))
    [ "$stable" -ge 5 ] && break
  else
    stable=0
  fi
  tables=$now
done
echo "== after ${second} s:"
in_root -- env DISPLAY=:7 xwininfo -root -tree | grep -E '^ +0x[0-9a-f]+ "' | sed 's/^ */   /' | head -20
in_root -- env DISPLAY=:7 xwd -root -silent >"$work/main-window.xwd" || true
echo "   the program's output:"
sed 's/^/   /' "$root/tmp/bora.log"
in_root -- bash -c 'kill -0 "$(cat /tmp/bora.pid)" 2>/dev/null' || fail "the program ended by itself"
[ "$window" = 1 ] || fail "no window \"$title\""
echo "   data folder $data: $(ls "$data" | wc -l) files, $tables tables"
ls "$data" | paste -sd ' ' | fold -s -w 96 | sed 's/^/   /'
[ "$tables" -gt 0 ] || fail "the archive check created no table"
in_root -- bash -c 'kill "$(cat /tmp/bora.pid)"; kill "$(cat /tmp/xvfb.pid)"' || true
sleep 2

echo "== $(date -u '+%F %T') apt-get remove bora"
in_root -- apt-get remove -y -q bora || fail "the package did not remove"
left=()
while IFS= read -r path; do
  [ "$path" = "/." ] && continue
  if [ -e "$root$path" ] && ! [ -d "$root$path" ]; then left+=("$path"); fi
done <"$work/package-files"
for folder in /usr/libexec/bora /usr/share/doc/bora; do
  [ -e "$root$folder" ] && left+=("$folder")
done
files_now >"$work/files-after"
# New files that no installed package owns: what the package or its scripts left, unless it is
# a cache that a trigger of another package rebuilt.
# Debian 12 merges /bin, /sbin and /lib into /usr: a package's /bin/x is also /usr/bin/x.
cat "$root"/var/lib/dpkg/info/*.list |
  sed -E 'p; s#^/(bin|sbin|lib|lib32|lib64|libx32)(/|$)#/usr/\1\2#' | sort -u >"$work/owned"
comm -13 "$work/files-before" "$work/files-after" | comm -23 - "$work/owned" >"$work/unowned" || true
echo "   new files that no package owns (caches and settings that the packages' scripts made):" \
  "$(wc -l <"$work/unowned"), listed in $work/unowned"
while IFS= read -r path; do
  case "${path,,}" in *bora*) left+=("$path") ;; esac
done <"$work/unowned"
in_root -- dpkg-query -W -f='${Status}\n' bora 2>/dev/null | grep -q "install ok" && left+=("(still installed)")
if [ ${#left[@]} -gt 0 ]; then
  printf '   left: %s\n' "${left[@]}"
  fail "the removal left files of the package"
fi
echo "   user's data folder kept: $(ls "$data" | wc -l) files in /home/utente/BORA"
echo "== $(date -u '+%F %T') the package installed, started and went without a trace"
