#!/usr/bin/env bash
# Installs every Debian package the project builds, runs and tests with. Safe to run again:
# only packages that are missing are installed. Needs root (or sudo) only when something is missing.
set -euo pipefail
# However this script ends, a successful run goes on to the release build of Chipmunk2D (cached).
trap 'status=$?; if [ "$status" -eq 0 ]; then bash "$(dirname "$0")/build_chipmunk.sh"; fi' EXIT

packages=(
  build-essential cmake ninja-build pkg-config git
  libsqlite3-dev
  libchipmunk-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  nlohmann-json3-dev
  libcurl4-openssl-dev
  libcpp-httplib-dev
  libbullet-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation
  xvfb xdotool sqlite3 ccache
  chromium
  dpkg-dev
  python3-matplotlib
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
# The browser test drives Chromium from node; a node installed some other way will do.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages are installed"
  exit 0
fi

echo "setup: installing ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "setup: done"
