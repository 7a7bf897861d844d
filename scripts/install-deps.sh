#!/usr/bin/env bash
# Installs the Debian packages needed to build, test and run the program.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config make
      qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6opengl6-dev
      libsodium-dev libxcb1-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation
      python3 python3-pil qt6-qpa-plugins
      xvfb openbox trayer xdotool x11-utils faketime
      libcups2-dev cups-daemon cups-client poppler-utils pulseaudio pulseaudio-utils)
# extra packages a make target needs besides these (clang for make sanitize)
pkgs+=("$@")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq || true
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
