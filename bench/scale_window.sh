#!/usr/bin/env bash
# The desktop window at the size of real use (not a test): for each number of
# years of records (YEARS, "0 1 5" by default), a data folder filled through the
# page's own store by scripts/dataset, then
#  - start-up: process start to the dashboard shown with today's records,
#    median of RUNS (1) starts, against the same for 0 years and against a bare
#    WebKitGTK window's first page script (target: ≤ 2 × the empty app);
#  - resident memory: sum of the RSS of ostrel and its WebKit processes once
#    the dashboard is shown;
#  - disk: the web view profile (records) and the photo folder, per year. At
#    most PHOTO_LIMIT (300) photos, the newest, are written through the bridge;
#    the photo cost per year counts every photo the records refer to.
# Prints markdown lines; bench/scale.sh gathers them.
# Usage: YEARS="0 1" RUNS=3 bench/scale_window.sh   (needs `make build`; Xvfb without a display)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

years_list=${YEARS:-0 1 5}
runs=${RUNS:-1}
photo_limit=${PHOTO_LIMIT:-300}
# OSTREL_BUILD_DIR measures another build of the app (an older commit, say)
# against the same bare window, which always comes from this tree's build.
build=${OSTREL_BUILD_DIR:-build/host}
ostrel=$build/ostrel
bare=build/host/ostrel_bare_window
# The bare web-view window is a benchmark peer, not part of the default build.
cmake --build build/host --target ostrel_bare_window >/dev/null
cmake --build "$build" --target ostrel >/dev/null
dataset=build/dataset/dataset.js
# Built again whenever the loader or the store it writes through changed.
if [[ ! -f $dataset || -n $(find scripts/dataset page/storage -name '*.ts' -newer "$dataset" | head -1) ]]; then
  npx vite build -c scripts/dataset/vite.config.ts >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-scale-window.XXXXXX")
trap 'sleep 1; rm -rf "$work" 2>/dev/null || true' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
mkdir -p "$HOME"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
result_of() { sed -n 's/^smoke script result: //p'; }
json_field() { node -e 'const r = JSON.parse(require("fs").readFileSync(0, "utf8")); console.log(r[process.argv[1]])' "$1"; }

# Waits for the dashboard and its to-do list, at every size (the empty app's too,
# so that the ratios compare the same moment): first the day's checks
# (`checksEpoch`), then the lots due, read from every reception (`shownEpoch`).
dashboard_script() {
  cat <<EOF
const todo = () => document.querySelector('[data-testid="today-todo"]')?.textContent ?? '';
const dashboard = () =>
  [...document.querySelectorAll('h1')].some((h) => h.textContent.includes('Tableau de Bord HACCP'));
// The to-do list's reads are the dashboard's longest; their end, not today's counts
// (none yet just after midnight), says the records are in.
const checksShown = () =>
  dashboard() && /^À faire aujourd'hui/.test(todo()) && !todo().includes('Vérification en cours');
const complete = () => checksShown() && !todo().includes('Vérification des DLC en cours');
const at = () => performance.timeOrigin + performance.now();
while (!checksShown()) await new Promise((resolve) => setTimeout(resolve, 5));
const checksEpoch = at();
while (!complete()) await new Promise((resolve) => setTimeout(resolve, 5));
return { checksEpoch, shownEpoch: at() };
EOF
}

# Sum of the resident memory (kB) of a process and all its descendants.
tree_rss_kb() {
  local pids=("$1") all=() pid
  while ((${#pids[@]})); do
    pid=${pids[0]}
    pids=("${pids[@]:1}")
    all+=("$pid")
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do pids+=("$child"); done
  done
  for pid in "${all[@]}"; do awk '/^VmRSS:/ { print $2 }' /proc/"$pid"/status 2>/dev/null; done |
    awk '{ s += $1 } END { print s + 0 }'
}

# The bare window: process start to its first page script.
"$bare" >/dev/null 2>&1
for _ in $(seq 1 "$runs"); do
  "$bare" 2>/dev/null | sed -n 's/.*ok: first page script \([0-9.]*\) ms.*/\1/p'
done | median >"$work/bare.txt"
bare_ms=$(cat "$work/bare.txt")

empty_ms=""
for years in $years_list; do
  data=$work/data-$years
  mkdir -p "$data"
  load_note="no records"
  end=$(date -u +%FT%T.000Z)
  photo_mb_per_year=0
  if [[ $years != 0 ]]; then
    # Half a year of records per start, then PHOTOS_PER_START (50) photos per
    # start: each smoke run has at most 300 s.
    parts=$(awk -v y="$years" 'BEGIN { p = int(2 * y); if (p < 2 * y) p++; print (p < 1) ? 1 : p }')
    photos_per_start=${PHOTOS_PER_START:-50}
    photo_parts=$(((photo_limit + photos_per_start - 1) / photos_per_start))
    ((photo_parts > 0)) || photo_parts=1
    : >"$work/summaries.txt"
    for part in $(seq 0 $((parts + photo_parts - 1))); do
      # The shares of the records, then the shares of the photos alone.
      share="part: { index: $part, count: $parts }"
      ((part < parts)) || share="photosOnly: true, photoPart: { index: $((part - parts)), count: $photo_parts }"
      { cat "$dataset"; echo "return await window.ostrelDataset.load({ years: $years, end: '$end', seed: 1, photoLimit: $photo_limit, $share });"; } >"$work/load.js"
      OSTREL_SMOKE_SCRIPT="$work/load.js" OSTREL_SMOKE_TIME_LIMIT=300 "$ostrel" --smoke-test --data-dir "$data" 2>/dev/null | result_of >>"$work/summaries.txt" ||
        echo "loading start $((part + 1)) of $((parts + photo_parts)) failed" >&2
    done
    [[ $(grep -c . "$work/summaries.txt") == $((parts + photo_parts)) ]] || { echo "loading $years years into the window failed" >&2; exit 1; }
    summary=$(node -e 'const parts = require("fs").readFileSync(0, "utf8").trim().split("\n").map(JSON.parse);
      const s = parts.at(-1); const sum = (k) => parts.reduce((n, p) => n + p[k], 0);
      for (const k of ["records", "recordsMs", "photos", "photoBytes", "photosMs"]) s[k] = sum(k);
      console.log(JSON.stringify(s))' <"$work/summaries.txt")
    load_note=$(echo "$summary" | node -e 'const s = JSON.parse(require("fs").readFileSync(0, "utf8"));
      console.log(`${s.records} records in ${(s.recordsMs / 1000).toFixed(1)} s; ${s.photos} of ${s.plannedPhotos} photos written (${(s.photoBytes / 1048576).toFixed(0)} MB) in ${(s.photosMs / 1000).toFixed(1)} s`)')
    photo_mb_per_year=$(echo "$summary" | node -e 'const s = JSON.parse(require("fs").readFileSync(0, "utf8"));
      console.log(s.photos ? (s.photoBytes / s.photos * s.plannedPhotos / 1048576 / '"$years"').toFixed(0) : 0)')
  fi
  dashboard_script >"$work/dashboard.js"

  # A first start cleans up and settles the profile; then the measured starts.
  OSTREL_SMOKE_SCRIPT="$work/dashboard.js" OSTREL_SMOKE_TIME_LIMIT=120 "$ostrel" --smoke-test --data-dir "$data" >/dev/null 2>&1
  : >"$work/starts.txt"
  : >"$work/checks.txt"
  for _ in $(seq 1 "$runs"); do
    start=$(date +%s%3N)
    result=$(OSTREL_SMOKE_SCRIPT="$work/dashboard.js" OSTREL_SMOKE_TIME_LIMIT=120 "$ostrel" --smoke-test --data-dir "$data" 2>/dev/null | result_of)
    for field in checksEpoch:checks shownEpoch:starts; do
      awk -v s="$(json_field "${field%%:*}" <<<"$result")" -v t="$start" 'BEGIN { printf "%.0f\n", s - t }' >>"$work/${field##*:}.txt"
    done
  done
  start_ms=$(median <"$work/starts.txt")
  checks_ms=$(median <"$work/checks.txt")
  [[ $years == 0 ]] && empty_ms=$start_ms

  # Resident memory with the dashboard shown: the window held open, then ended by its id.
  OSTREL_SMOKE_SCRIPT="$work/dashboard.js" OSTREL_SMOKE_HOLD=1 OSTREL_SMOKE_TIME_LIMIT=120 \
    "$ostrel" --smoke-test --data-dir "$data" >"$work/hold.txt" 2>/dev/null &
  holder=$!
  for _ in $(seq 1 600); do grep -q '^smoke script result' "$work/hold.txt" && break; sleep 0.1; done
  sleep 1
  rss_kb=$(tree_rss_kb "$holder")
  kill "$holder" 2>/dev/null || true
  wait "$holder" 2>/dev/null || true

  records_kb=$(du -sk "$data/webview" 2>/dev/null | cut -f1)
  echo "### Window, $years year(s) of records ($load_note)"
  echo
  awk -v y="$years" -v c="$checks_ms" -v s="$start_ms" -v e="${empty_ms:-$start_ms}" -v b="$bare_ms" -v n="$runs" -v r="$rss_kb" -v d="${records_kb:-0}" -v p="${photo_mb_per_year:-0}" 'BEGIN {
    printf "- start to dashboard shown with the day'"'"'s checks, median of %d: %.0f ms; %.2f x the empty app (target <= 2); %.2f x the bare web-view window first script (%.0f ms)\n", n, c, c / e, c / b, b
    printf "- start to to-do list complete (lots due read), median of %d: %.0f ms; %.2f x the empty app\n", n, s, s / e
    printf "- resident memory, ostrel + WebKit processes: %.0f MB\n", r / 1024
    if (y > 0) printf "- disk: records (web view profile) %.1f MB, %.1f MB per year; photos %.0f MB per year\n", d / 1024, d / 1024 / y, p
    else printf "- disk: web view profile %.1f MB\n", d / 1024
  }'
  echo
done
