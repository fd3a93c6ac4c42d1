#!/usr/bin/env bash
# Installs what building, running and testing Kestrafold needs on Debian. Idempotent.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev
  g++-mingw-w64-x86-64 mingw-w64-tools
  wine wine64 xvfb xauth imagemagick x11-utils xdotool
  fonts-liberation fonts-wine fonts-dejavu-core
  nsis procps pandoc
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
