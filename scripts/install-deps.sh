#!/usr/bin/env bash
# Installs what building and testing Vantorel needs on Debian (run as root).
set -euo pipefail
# hershey-fonts-data and fonts-liberation2: the single-stroke and the TrueType fonts that text is drawn with;
# libpng-dev and libtiff-dev: the writers of pictures too large to hold, a band of rows at a time.
packages=(cmake g++ make qt6-base-dev libgl-dev libgtest-dev fonts-dejavu-core hershey-fonts-data fonts-liberation2 parallel
          libpng-dev libtiff-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
