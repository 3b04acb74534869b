#!/usr/bin/env bash
# Installs what building and testing Vantorel needs on Debian (run as root).
# With --package, also what making and checking the Debian package needs.
set -euo pipefail
# hershey-fonts-data and fonts-liberation2: the single-stroke and the TrueType fonts that text is drawn with;
# libpng-dev and libtiff-dev: the writers of pictures too large to hold, a band of rows at a time.
# ccache: the later builds of CI (the package's) reuse the objects of the first.
# qt6-image-formats-plugins: Qt's WebP writer, which the converter offers; libpng and libtiff write pictures in strips.
packages=(cmake g++ make ccache qt6-base-dev libgl-dev libgtest-dev fonts-dejavu-core hershey-fonts-data fonts-liberation2 parallel
          qt6-image-formats-plugins libpng-dev libtiff-dev)
if [ "${1:-}" = --package ]; then
    # dpkg-dev: dpkg-shlibdeps works out the libraries' packages; file: CPack finds the programs
    # with it; appstream and desktop-file-utils validate the software centre's and the menu's entries.
    packages+=(dpkg-dev file appstream desktop-file-utils)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
