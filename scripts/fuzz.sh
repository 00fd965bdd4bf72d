#!/usr/bin/env bash
# Runs each fuzz target of build/fuzz for SECONDS, one after another, from the
# committed seeds (host/fuzz/corpus/<target>); what a run adds stays under
# build/fuzz/work. Prints per target its executions and crashes; fails when
# any target crashed.
# Usage: scripts/fuzz.sh SECONDS [TARGET...]   (targets: bridge serve assets files guard)
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(bridge serve assets files guard)
# Absolute paths: the file-commands target works from inside its scratch folder.
root=$PWD
build=$root/build/fuzz
summary=()

# Crash, leak, timeout and out-of-memory inputs (slow-unit files are not failures).
count_crashes() { find "$1" -type f \( -name "crash-*" -o -name "leak-*" -o -name "timeout-*" -o -name "oom-*" \) | wc -l; }
failed=0

for target in "${targets[@]}"; do
  binary="$build/fuzz_$target"
  work="$build/work/$target"
  crashes="$build/crashes/$target"
  log="$build/logs/$target.log"
  mkdir -p "$work" "$crashes" "$(dirname "$log")"
  options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/" -timeout=25 -rss_limit_mb=2048)
  [[ -f $root/host/fuzz/$target.dict ]] && options+=(-dict="$root/host/fuzz/$target.dict")
  # The serve target's server threads allocate between inputs: leaks are looked for in the others.
  [[ $target == serve ]] && options+=(-detect_leaks=0)
  before=$(count_crashes "$crashes")
  echo "== fuzz_$target: ${seconds} s"
  nice -n 10 "$binary" "${options[@]}" "$work" "$root/host/fuzz/corpus/$target" >"$log" 2>&1
  status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  after=$(count_crashes "$crashes")
  if [[ $status -ne 0 || $after -gt $before ]]; then
    failed=1
    crash_file=$(ls -t "$crashes" 2>/dev/null | grep -E "^(crash|leak|timeout|oom)-" | head -1)
    summary+=("fuzz_$target: ${executions:-?} executions, crash: $crashes/${crash_file:-(see $log)}")
  else
    summary+=("fuzz_$target: ${executions:-?} executions, 0 crashes")
  fi
done

echo
printf '%s\n' "${summary[@]}"
exit $failed
