#!/usr/bin/env bash
# Builds into BUILD_DIR (default build/).
#   build.sh              everything: the protocol core natively with sanitizers
#                         and fuzzers first, then the Windows build with every test
#   build.sh TARGET...    only those targets of the Windows build (for example
#                         zelto, which brings its help file), nothing native
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
if [ $# -eq 0 ]; then
  cmake -S "$root" -B "$build/native" -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build "$build/native"
  cmake -S "$root" -B "$build/fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build "$build/fuzz"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
  -DZELTO_NATIVE_BUILD="$build/native" -DZELTO_FUZZ_BUILD="$build/fuzz" >/dev/null
if [ $# -eq 0 ]; then
  cmake --build "$build"
else
  cmake --build "$build" --target "$@"
fi
