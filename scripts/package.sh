#!/usr/bin/env bash
# Builds the Debian package (vantorel_VERSION-1_ARCH.deb) with CPack from a clean build folder,
# BUILD_DIR (default: build-package), without the tests. Extra arguments go to cmake. Everything it
# says goes to standard error; the last line on standard output is the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --package >&2
build=${BUILD_DIR:-build-package}
rm -rf "$build"
# Read-only relocations resolved at start, as Debian links its programs; a linker flag only, so
# the objects stay those of any other Release build in ccache.
BUILD_DIR=$build BUILD_TYPE=Release bash scripts/build.sh -DVANTOREL_BUILD_TESTS=OFF \
    -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro,-z,now" "$@" >&2
(cd "$build" && cpack -G DEB) >&2
package=$(find "$build" -maxdepth 1 -name 'vantorel_*.deb' -print -quit)
[ -n "$package" ] || { echo "package.sh: cpack made no package" >&2; exit 1; }
realpath "$package"
