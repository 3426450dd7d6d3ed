#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, play and test.
set -euo pipefail
PKGS=(build-essential cmake pkg-config python3 python3-pil python3-mido
      libsdl2-dev libfluidsynth-dev timgm6mb-soundfont fluidsynth
      libfreetype-dev libfontconfig-dev fonts-ipafont-gothic libpng-dev
      librsvg2-bin abcmidi sox gettext
      googletest libgtest-dev libgmock-dev libbenchmark-dev
      xvfb xauth desktop-file-utils appstream xdotool xfonts-base)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
