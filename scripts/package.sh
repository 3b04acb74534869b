#!/usr/bin/env bash
# Builds the Debian package (vantorel_VERSION-1_ARCH.deb) with CPack from a clean build folder,
# BUILD_DIR (default: build-package), without the tests. Extra arguments go to cmake. Everything it
# says goes to standard error; the last line on standard output is the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --package >&2
build=${BUILD_DIR:-build-package}
rm -rf "$build"
# ccache, where the machine has it, makes the clean build cheap after any earlier one.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVANTOREL_BUILD_TESTS=OFF "${launcher[@]}" "$@" >&2
cmake --build "$build" -j"$(nproc)" >&2
(cd "$build" && cpack -G DEB) >&2
package=$(find "$build" -maxdepth 1 -name 'vantorel_*.deb' -print -quit)
[ -n "$package" ] || { echo "package.sh: cpack made no package" >&2; exit 1; }
realpath "$package"
