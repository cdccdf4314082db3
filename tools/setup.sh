#!/usr/bin/env bash
# Installs what building, generating the resources and testing need on Debian 12, when it is missing.
set -euo pipefail
pkgs=(
  build-essential cmake pkg-config git ninja-build
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libsdl2-ttf-dev
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 mesa-utils
  libbox2d-dev libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang clang-format libclang-rt-14-dev
  libcairo2-dev librsvg2-dev libpng-dev libjpeg-dev python3-fonttools
  espeak-ng sox libsox-fmt-mp3 lame fluidsynth fluid-soundfont-gm tuxpaint-stamps-default
  fonts-roboto-unhinted fonts-comic-neue fonts-noto-core fonts-noto-cjk fonts-liberation2 fonts-dejavu-core

)
# Node's own packages bring npm with them; Debian's npm only when there is none.
command -v npm >/dev/null 2>&1 || pkgs+=(nodejs npm)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The generator's pinned npm inputs are installed by the build, into the build folder.
