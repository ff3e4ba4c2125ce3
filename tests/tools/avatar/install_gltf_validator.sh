#!/bin/sh
# Installs the npm package gltf-validator into the folder $1 (of the build tree) when npm is
# there and reaches its registry. It never fails: without it the validator test is skipped.
dir="$1"
[ -d "$dir/node_modules/gltf-validator" ] && exit 0
if ! command -v npm >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
  echo "node and npm are not installed: the glTF validator test will be skipped"
  exit 0
fi
mkdir -p "$dir"
if ! timeout 180 npm install --prefix "$dir" --no-audit --no-fund --fetch-retries=1 --fetch-timeout=30000 \
     gltf-validator >"$dir/install.log" 2>&1; then
  echo "npm could not install gltf-validator (see $dir/install.log): the glTF validator test will be skipped"
fi
exit 0
