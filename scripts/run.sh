#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Arguments go to
# the program (a diagram file to open, -nosplash).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" --target quorvel
exec ./build/quorvel "$@"
