#!/usr/bin/env bash
# The browser test: builds the browser build (tools/web; the libraries come from the cache
# after the first run) and plays it in headless Chromium (browser_test.js).
#   run.sh <desktop pegfall executable>
# Skips (exit 77) and says why when Chromium or node/npm are missing, or emscripten is missing
# and cannot be installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
skip() { echo "browser test: SKIPPED: $*"; exit 77; }

command -v chromium >/dev/null 2>&1 || command -v chromium-browser >/dev/null 2>&1 || skip "no chromium on PATH"
command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || skip "node and npm are needed"

# tools/web installs emscripten itself when it can (root or sudo, and the package archive).
began=$(date +%s)
mkdir -p "$root/build"
if ! bash "$root/tools/web" > "$root/build/web-build.log" 2>&1; then
  bash "$root/tools/web" --check >/dev/null 2>&1 ||
    skip "emscripten is missing and could not be installed (build/web-build.log)"
  tail -30 "$root/build/web-build.log"
  echo "browser test: the web build failed (build/web-build.log)"
  exit 1
fi
echo "browser test: web build took $(( $(date +%s) - began )) s"
# The test's node packages live outside the source tree, in a cache folder keyed by the lock
# file, so the clone holds only our own files and a changed lock file gets a fresh install.
modules=$(bash "$here/node_packages.sh") || { echo "browser test: npm ci failed"; exit 1; }
NODE_PATH="$modules" exec node "$here/browser_test.js" "$root/build/web" "$1"
