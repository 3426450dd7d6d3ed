#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer + AddressSanitizer + UBSan) in
# build-fuzz/ and runs each for SECONDS, one after the other.
# usage: scripts/fuzz.sh SECONDS [TARGET...]   (targets: slot settings settings_ini map picture recording)
# Prints "NAME: N executions, M crashes (X exec/s)" per target; exits non-zero
# when any target crashed. Crash inputs are kept in build-fuzz/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-20}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(slot settings settings_ini map picture recording)
CXX=${FUZZ_CXX:-clang++}
if ! command -v "$CXX" >/dev/null; then
  echo "fuzz.sh: $CXX not found (install clang and libclang-rt-14-dev)" >&2
  exit 2
fi
build=build-fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f $build/CMakeCache.txt ]; then
  cmake -S . -B $build -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_FUZZ=ON \
    -DZV_BUILD_TESTS=OFF -DZV_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" \
    $(command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache) >/dev/null
fi
cmake --build $build -j2 --target fuzz_seeds "${targets[@]/#/fuzz_}" >$build/fuzz-build.log 2>&1 ||
  { tail -30 $build/fuzz-build.log >&2; echo "fuzz.sh: the build failed" >&2; exit 2; }

status=0
for t in "${targets[@]}"; do
  bin=$build/fuzz/fuzz_$t
  corpus=$build/fuzz/corpus/$t
  artifacts=$build/fuzz/artifacts/$t
  mkdir -p "$corpus" "$artifacts"
  # A small quarantine keeps ASan from touching fresh pages on every input
  # (three times faster); use-after-free within recent inputs is still caught.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16}
  # A generous per-input limit: on a starved machine a slow input is no hang.
  opts=(-max_total_time="$secs" -print_final_stats=1 -artifact_prefix="$artifacts/" -rss_limit_mb=2048 -timeout=60)
  case $t in
    map) opts+=(-max_len=65537) ;;
    slot) opts+=(-max_len=2048) ;;
    settings) opts+=(-max_len=64) ;;
    settings_ini) opts+=(-max_len=1024) ;;
    picture) opts+=(-max_len=16384 -dict=fuzz/png.dict) ;;
    recording) opts+=(-max_len=4096 -dict=fuzz/recording.dict) ;;
  esac
  log=$build/fuzz/$t.log
  before=$(find "$artifacts" -type f | wc -l)
  # The working corpus grows across runs; the seeds are read each time.
  "$bin" "${opts[@]}" "$corpus" "$build/fuzz/seeds/$t" >"$log" 2>&1 || true
  after=$(find "$artifacts" -type f | wc -l)
  crashes=$((after - before))
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  if [ -z "$execs" ] || grep -q "ERROR: \(AddressSanitizer\|LeakSanitizer\|libFuzzer\)\|runtime error:" "$log"; then
    [ "$crashes" -eq 0 ] && crashes=1
  fi
  echo "$t: ${execs:-0} executions, $crashes crashes (${rate:-0} exec/s)"
  if [ "$crashes" -ne 0 ]; then
    status=1
    grep -m5 "ERROR\|runtime error\|SUMMARY" "$log" >&2 || true
    echo "  log: $log; inputs: $artifacts" >&2
  fi
done
exit $status
