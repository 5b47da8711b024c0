#!/usr/bin/env bash
# Configures and builds the suite incrementally in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRADEZE_TESTS=ON >/dev/null
cmake --build build
