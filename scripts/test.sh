#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the suite
# as built for play, the same suite under AddressSanitizer + UBSan (the debug
# preset, build-debug/), and, when clang with libFuzzer is there, a short run
# of every fuzz target (scripts/fuzz.sh, build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
step() { echo "== test.sh: $* ($(( $(date +%s) - start )) s)"; }
scripts/deps.sh
step "build"
cmake --preset default
cmake --build --preset default
step "tests"
ctest --preset default
step "sanitizer build"
cmake --preset debug
cmake --build --preset debug
step "tests under AddressSanitizer + UBSan"
ctest --preset debug
probe=$(mktemp -d)
if command -v clang++ >/dev/null &&
   echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
     clang++ -x c++ -fsanitize=fuzzer,address - -o "$probe/probe" 2>/dev/null; then
  step "fuzzing"
  scripts/fuzz.sh "${ZV_FUZZ_SECONDS:-20}"
else
  step "no clang with libFuzzer (clang, libclang-rt-14-dev): fuzzing skipped"
fi
rm -rf "$probe"
step "all passed"
