#!/usr/bin/env bash
# Builds the program and its tests into BUILD_DIR (default build/): the protocol
# core natively with sanitizers and fuzzers first, then the Windows build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build/native" -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build/native"
cmake -S "$root" -B "$build/fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
  -DZELTO_NATIVE_BUILD="$build/native" -DZELTO_FUZZ_BUILD="$build/fuzz" >/dev/null
cmake --build "$build"
