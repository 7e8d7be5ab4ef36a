#!/usr/bin/env bash
# Configures and builds Vantrel into build/ (one argument: the build type, Release by default).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${1:-Release}" >/dev/null
cmake --build build -j"$(nproc)"
