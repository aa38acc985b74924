#!/usr/bin/env bash
# Runs the libFuzzer harnesses of fuzz/ (the "fuzz" preset: clang with
# libFuzzer, AddressSanitizer and UBSan) and prints, for each, the inputs it
# executed, the coverage it reached (edges, libFuzzer's "cov:") and the crashes.
# Exits non-zero when any harness crashed or broke a property.
#
#   scripts/fuzz.sh                  bounded run: every harness for a fixed
#                                    time from the derived seeds only (the test
#                                    command runs this)
#   scripts/fuzz.sh --long SECONDS [HARNESS...]
#                                    long run: -max_total_time=SECONDS each,
#                                    one at a time, growing the corpora kept in
#                                    build/fuzz/corpus/<harness>
#
# HARNESS is archive, carddriver, filelist, profile or roundtrip. Inputs that
# crash land in build/fuzz/crashes/; replay one with
#   build/fuzz/fuzz/<harness>_fuzzer build/fuzz/crashes/<file>
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

readonly BOUNDED_SECONDS=${DVR_FUZZ_BOUNDED_SECONDS:-12}
all=(archive carddriver filelist profile roundtrip)

mode=bounded seconds=$BOUNDED_SECONDS
if [[ ${1:-} == --long ]]; then
  mode=long
  seconds=${2:?usage: scripts/fuzz.sh --long SECONDS [HARNESS...]}
  [[ $seconds =~ ^[0-9]+$ ]] || { echo "fuzz: SECONDS must be a number" >&2; exit 2; }
  shift 2
fi
harnesses=("$@")
((${#harnesses[@]})) || harnesses=("${all[@]}")
for h in "${harnesses[@]}"; do
  [[ " ${all[*]} " == *" $h "* ]] || { echo "fuzz: unknown harness '$h' (${all[*]})" >&2; exit 2; }
done

# A smaller quarantine than AddressSanitizer's 256 MiB: every input allocates
# afresh, and on a shared machine the fresh pages cost more than the fuzzing.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

build=$repo/build/fuzz
seeds=$build/fuzz/seeds
crashes=$build/crashes
logs=$build/logs
mkdir -p "$crashes" "$logs"

# The last value libFuzzer printed for a field ("cov: 1234", "stat::x: 5").
field() { grep -aoE "$1 *[0-9]+" "$2" | tail -n 1 | grep -oE '[0-9]+$' || echo 0; }

failed=0
printf '%-11s %10s %8s %8s %8s\n' harness executions edges crashes seconds
for h in "${harnesses[@]}"; do
  if [[ $mode == long ]]; then
    corpus=$build/corpus/$h
    mkdir -p "$corpus"
  else
    # A fresh corpus each time, so the bounded run does the same work on
    # every machine; the seeds are read, never written.
    corpus=$build/bounded/$h
    rm -rf "$corpus"
    mkdir -p "$corpus"
  fi
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$crashes/$h-")
  [[ $h == archive ]] && options+=(-dict="$repo/fuzz/rar.dict")
  log=$logs/$h.log
  started=$SECONDS
  status=0
  "$build/fuzz/${h}_fuzzer" "${options[@]}" "$corpus" "$seeds/$h" >"$log" 2>&1 || status=$?
  crashed=0
  if ((status != 0)); then
    crashed=1
    failed=1
  fi
  printf '%-11s %10s %8s %8s %8s\n' "$h" "$(field 'stat::number_of_executed_units:' "$log")" \
    "$(field 'cov:' "$log")" "$crashed" "$((SECONDS - started))"
  # What the harness counted (changes checked against their folder and the like).
  grep -a '^tally: ' "$log" | sed "s/^tally: /            $h /" || true
  if ((crashed)); then
    echo "fuzz: $h crashed; its log is $log, the input in $crashes/:" >&2
    grep -aE 'property broken|ERROR: |SUMMARY|Test unit written' "$log" | head -n 8 >&2 || true
  fi
done
exit "$failed"
