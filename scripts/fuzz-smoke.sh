#!/usr/bin/env bash
# Builds every libFuzzer target with clang and runs each for a few seconds,
# so a reader that crashes on malformed input is caught by the tests too.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-5}
if ! command -v clang++ >/dev/null; then
  echo "fuzz smoke: clang++ not found, skipped"
  exit 0
fi
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DQUORVEL_FUZZ=ON -DQUORVEL_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzz_all
failed=0
for target in $(find build-fuzz/tests/fuzz -maxdepth 1 -type f -executable -name '*fuzz*' | sort); do
  corpus=$(mktemp -d)
  # fontconfig inside Qt keeps a few bytes until exit; leaks are not what
  # the smoke run looks for.
  if "$target" -max_total_time="$SECONDS_EACH" -detect_leaks=0 "$corpus" >"$corpus.log" 2>&1; then
    echo "fuzz smoke: $(basename "$target") ok"
  else
    echo "fuzz smoke: $(basename "$target") FAILED"; tail -40 "$corpus.log"; failed=1
  fi
  rm -rf "$corpus" "$corpus.log"
done
exit $failed
