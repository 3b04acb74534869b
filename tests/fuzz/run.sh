#!/usr/bin/env bash
# Builds the conversion fuzzer with clang and runs it: tests/fuzz/run.sh [SECONDS] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-600}
jobs=${2:-1}
command -v clang++ >/dev/null || { apt-get update -qq && apt-get install -y -qq clang libclang-rt-14-dev; }
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DVANTOREL_FUZZ=ON -DVANTOREL_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz --target fuzz_conversion -j"$(nproc)"
mkdir -p build-fuzz/corpus build-fuzz/findings
cp -n tests/fuzz/seeds/* examples/*.dxf tests/fixtures/fuzz/*.dxf build-fuzz/corpus/ 2>/dev/null || true
build-fuzz/tests/fuzz/fuzz_conversion build-fuzz/corpus -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" \
    -max_len=4096 -timeout=10 -rss_limit_mb=2048 -artifact_prefix=build-fuzz/findings/ -print_final_stats=1
