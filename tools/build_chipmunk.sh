#!/usr/bin/env bash
# Builds Chipmunk2D from Debian's source package in release mode (NDEBUG: none of its debug
# checks run inside the step) as a static library, and caches it outside the clone, keyed by
# version, so that a machine builds it once:
#   ${PEGFALL_CHIPMUNK_CACHE:-/var/cache/pegfall}/chipmunk-<version>/{include/chipmunk,lib/libchipmunk.a}
# CMake looks there first (see CMakeLists.txt) and otherwise links the system's libchipmunk.
#
# Fetching a source package needs deb-src entries for apt. When none is there, this adds ONE file,
# /etc/apt/sources.list.d/pegfall-deb-src.sources, with the deb-src twins of the existing Debian
# entries, says so, and runs apt-get update; nothing else on the machine is changed.
# Whenever the build is impossible it warns and exits 0: the system library is used instead.
set -uo pipefail

version=7.0.3
cache_root=${PEGFALL_CHIPMUNK_CACHE:-/var/cache/pegfall}
prefix="$cache_root/chipmunk-$version"

warn() { echo "build_chipmunk: WARNING: $*; the system's libchipmunk will be used" >&2; exit 0; }

if [ -f "$prefix/lib/libchipmunk.a" ] && [ -f "$prefix/include/chipmunk/chipmunk.h" ]; then
  echo "build_chipmunk: release build of Chipmunk2D $version cached in $prefix"
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || warn "needs root (or sudo) to enable source packages and write $cache_root"
  as_root=(sudo)
fi

sources_file=/etc/apt/sources.list.d/pegfall-deb-src.sources
has_deb_src() {
  grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null
}
if ! has_deb_src; then
  [ -f /etc/apt/sources.list.d/debian.sources ] || warn "no deb-src entries and no debian.sources to copy them from"
  echo "build_chipmunk: apt has no source package entries; CHANGING the machine's apt setup:"
  echo "build_chipmunk:   writing $sources_file (deb-src twins of /etc/apt/sources.list.d/debian.sources)"
  sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    "${as_root[@]}" tee "$sources_file" >/dev/null || warn "could not write $sources_file"
  echo "build_chipmunk:   running apt-get update"
  "${as_root[@]}" apt-get update -q >/dev/null || warn "apt-get update failed"
fi

export DEBIAN_FRONTEND=noninteractive
if ! command -v dpkg-source >/dev/null 2>&1; then
  "${as_root[@]}" apt-get install -y -q --no-install-recommends dpkg-dev >/dev/null || warn "could not install dpkg-dev"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || warn "no temporary folder"
echo "build_chipmunk: fetching Debian's source package of Chipmunk2D"
apt-get source -q "chipmunk=$version*" >/dev/null 2>&1 || apt-get source -q chipmunk >/dev/null 2>&1 ||
  warn "apt-get source chipmunk failed"
src=$(find . -maxdepth 1 -type d -name 'chipmunk-*' | head -n 1)
[ -n "$src" ] && [ -f "$src/CMakeLists.txt" ] || warn "the source package has no CMakeLists.txt"
grep -q "$version" "$src/debian/changelog" 2>/dev/null || warn "the source package is not version $version"

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8  # a shared build machine
echo "build_chipmunk: building Chipmunk2D $version (release, NDEBUG, static) with $jobs jobs"
cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_DEMOS=OFF -DBUILD_SHARED=OFF \
  -DBUILD_STATIC=ON -DINSTALL_STATIC=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
  -DCMAKE_C_FLAGS_RELEASE="-O3 -DNDEBUG" >"$work/configure.log" 2>&1 || warn "configuring Chipmunk2D failed"
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 || warn "building Chipmunk2D failed"
lib=$(find "$work/build" -name 'libchipmunk.a' | head -n 1)
[ -n "$lib" ] || warn "the build made no libchipmunk.a"

"${as_root[@]}" mkdir -p "$prefix.tmp/lib" "$prefix.tmp/include" || warn "could not write $cache_root"
"${as_root[@]}" cp "$lib" "$prefix.tmp/lib/libchipmunk.a"
"${as_root[@]}" cp -r "$src/include/chipmunk" "$prefix.tmp/include/chipmunk"
"${as_root[@]}" rm -rf "$prefix"
"${as_root[@]}" mv "$prefix.tmp" "$prefix" || warn "could not move the build into $prefix"
echo "build_chipmunk: release build of Chipmunk2D $version cached in $prefix"
