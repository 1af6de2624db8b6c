#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
# With --fuzz, also clang and its libFuzzer runtime, which only `make fuzz` needs.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ pkg-config ca-certificates
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libpng-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libmp3lame-dev libcpp-httplib-dev fonts-dejavu-core fonts-dejavu-extra
  fonts-droid-fallback
)
[ "${1:-}" = "--fuzz" ] && PACKAGES+=(clang libclang-rt-dev)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
