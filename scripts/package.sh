#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package of BORA into out/ (bora_<version>_<arch>.deb): a release build with
# Debian's hardening flags, installed under /usr by CPack's DEB generator, its library
# dependencies computed by dpkg-shlibdeps. Checks the desktop entry and the AppStream data first
# and the finished package with lintian after. Installs what is missing, as scripts/run.sh does;
# the packaging tools are installed here only.
#
#   scripts/package.sh
#
# Environment: MAINTAINER  the package's maintainer, "Name <address>" (default: the project's).
# Exit status: 0 when the package was made and lintian found no error (its warnings are shown).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-package"
out="$top/out"

"$top/scripts/install-deps.sh"
tools=(lintian desktop-file-utils appstream dpkg-dev file)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

echo "== desktop entry and AppStream data"
desktop-file-validate "$top/packaging/it.bora.Bora.desktop"
appstreamcli validate --no-net "$top/packaging/it.bora.Bora.metainfo.xml"

echo "== release build in $build"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
maintainer=()
[ -n "${MAINTAINER:-}" ] && maintainer=(-DBORA_PACKAGE_MAINTAINER="$MAINTAINER")
# Debian's hardening flags (the file prefix map is taken from the current folder: the top one),
# with immediate binding so that the whole offset table is read-only.
export DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow
cd "$top"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  "${launcher[@]}" "${maintainer[@]}" -DBORA_BUILD_TESTS=OFF -DBORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"

echo "== package"
mkdir -p "$out"
rm -f "$out"/bora_*.deb
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
deb=$(ls "$out"/bora_*.deb)
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'

echo "== lintian"
status=0
lintian --info --display-info --pedantic "$deb" || status=$?
if [ "$status" -eq 0 ]; then
  echo "== $deb: made, lintian found no error"
else
  echo "== $deb: lintian found errors (status $status)"
fi
exit "$status"
