#!/usr/bin/env bash
# Builds every libFuzzer target with clang and runs each for a while, so a
# reader that crashes (or computes with overflowing numbers) on malformed
# input is caught by the tests too. Each target keeps its corpus in
# build-fuzz/corpus/<target> from run to run; the native reader's is seeded
# with the files the byte-level format tests build by hand.
#
# FUZZ_SECONDS sets the time per target (30 by default); whoever changes a
# reader runs it longer, e.g. FUZZ_SECONDS=600 scripts/fuzz-smoke.sh.
# FUZZ_JOBS bounds the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-30}
if ! command -v clang++ >/dev/null; then
  echo "fuzz smoke: clang++ not found, skipped"
  exit 0
fi
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DQUORVEL_FUZZ=ON -DQUORVEL_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "${FUZZ_JOBS:-$(nproc)}" --target fuzz_all

corpus_root=build-fuzz/corpus
mkdir -p "$corpus_root/fuzz_native_reader"
# The hand-built fixtures of the format tests, when their build is there.
if [ -x build-test/tests/store_format_tests ]; then
  QUORVEL_FUZZ_SEEDS="$PWD/$corpus_root/fuzz_native_reader" QT_QPA_PLATFORM=offscreen \
    ASAN_OPTIONS=detect_leaks=0 build-test/tests/store_format_tests >/dev/null 2>&1 || true
fi

failed=0
for target in $(find build-fuzz/tests/fuzz -maxdepth 1 -type f -executable -name '*fuzz*' | sort); do
  name=$(basename "$target")
  corpus="$corpus_root/$name"
  mkdir -p "$corpus"
  log=$(mktemp)
  # fontconfig inside Qt keeps a few bytes until exit; leaks are not what
  # the smoke run looks for.
  if QT_QPA_PLATFORM=offscreen "$target" -max_total_time="$SECONDS_EACH" -detect_leaks=0 \
       "$corpus" >"$log" 2>&1; then
    echo "fuzz smoke: $name ok ($(find "$corpus" -type f | wc -l) inputs)"
  else
    echo "fuzz smoke: $name FAILED"; tail -40 "$log"; failed=1
  fi
  rm -f "$log"
done
exit $failed
