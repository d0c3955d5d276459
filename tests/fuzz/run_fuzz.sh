#!/usr/bin/env bash
# Runs the three stored-data fuzz targets side by side for SECONDS each (default 600), one job
# each, from a work corpus seeded with tests/fuzz/corpus, and prints executions and findings.
#   CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTUNDREL_FUZZ=ON -DTUNDREL_BUILD_BENCH=OFF
#   cmake --build build-fuzz --target fuzz_match_file fuzz_profile fuzz_settings
#   bash tests/fuzz/run_fuzz.sh build-fuzz 600 /tmp/tundrel-fuzz
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-build-fuzz}" && pwd)"
seconds="${2:-600}"
work="${3:-$(mktemp -d)}"
mkdir -p "$work"

targets=(match_file profile settings)
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus" "$work/$t/findings"
  (cd "$work/$t" && "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -jobs=1 -workers=1 \
     -dict="$here/stored_json.dict" -artifact_prefix="$work/$t/findings/" \
     "$work/$t/corpus" "$here/corpus/$t" >"$work/$t/run.log" 2>&1 || true) &
done
wait

for t in "${targets[@]}"; do
  log="$work/$t/fuzz-0.log"
  [[ -f "$log" ]] || log="$work/$t/run.log"
  runs="$(grep -o 'Done [0-9]* runs' "$log" | tail -1 || true)"
  [[ -n "$runs" ]] || runs="$(grep -o '^#[0-9]*' "$log" | tail -1 || true)"
  findings="$(find "$work/$t/findings" -type f | wc -l)"
  echo "$t: ${runs:-no count} , findings: $findings, corpus: $(find "$work/$t/corpus" -type f | wc -l) inputs"
done
