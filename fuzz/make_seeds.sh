#!/bin/sh
# Writes the generated seeds of the fuzz targets anew into fuzz/seeds/ with
# the seed maker of the test build (build/ unless BUILD_DIR says otherwise).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake --build "$build" --target fuzz_seedmaker
"$build/fuzz/fuzz_seedmaker" "$root" "$root/fuzz/seeds"
