#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if any are missing.
# As root it runs apt-get itself; otherwise it prints the exact command and stops.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev nlohmann-json3-dev libbullet-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libgbm-dev
  libstb-dev libtinygltf-dev fonts-dejavu-core
  libcurl4-openssl-dev
  # web view (WPE WebKit, offscreen through the fdo backend), camera (V4L2 headers), firing sound
  libwpewebkit-1.1-dev libwpebackend-fdo-1.0-dev libwpe-1.0-dev libwayland-dev libsoup-3.0-dev linux-libc-dev
  # The fuzz build (clang with libFuzzer) and the soak's peak memory figures (GNU time).
  clang libfuzzer-14-dev time
  # The formatting check (tools/check-format.sh, the ctest "Formatting").
  clang-format
  # The runtime peer that the binary definition tests read and write against (tests/peer).
  mono-mcs mono-runtime
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  echo "then run the same make command again." >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
