#!/usr/bin/env bash
# Installs the browser test's node packages (package.json, package-lock.json) into a cache
# folder outside the source tree, once per lock file, and prints its node_modules folder:
#   NODE_PATH=$(bash node_packages.sh) node browser_test.js ...
#   ${PEGFALL_NODE_CACHE:-/var/cache/pegfall-web/node}/<lock file hash>/node_modules
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${PEGFALL_NODE_CACHE:-/var/cache/pegfall-web/node}
key=$(sha256sum "$here/package-lock.json" | cut -c1-16)
folder="$cache/$key"
if [ ! -f "$folder/.complete" ]; then
  mkdir -p "$folder"
  cp "$here/package.json" "$here/package-lock.json" "$folder/"
  (cd "$folder" && npm ci --no-audit --no-fund --silent) >&2
  touch "$folder/.complete"
fi
echo "$folder/node_modules"
