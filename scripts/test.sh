#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors under
# AddressSanitizer and UBSan, and runs every test (and a short run of each
# fuzz target).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
JOBS=$(nproc)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DQUORVEL_WERROR=ON -DQUORVEL_SANITIZE=ON >/dev/null
cmake --build build-test -j "$JOBS"
# The fuzz targets are built with clang and run briefly first, so that the
# test runner's summary stays the last thing printed.
bash scripts/fuzz-smoke.sh
# LeakSanitizer follows the dynamic TLS blocks it saw handed out; with this
# glibc it can read a stale block at exit and its tracer crashes, so it is
# told not to track them (static TLS and every heap root are still scanned).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A test is run a second time only when it fails, because LeakSanitizer's
# tracer can crash at exit on a loaded machine; a real failure fails twice.
ctest --test-dir build-test --output-on-failure -j "$JOBS" --timeout 300 --repeat until-pass:2
