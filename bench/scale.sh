#!/usr/bin/env bash
# Records at the size of real use (not a test), for each number of years in
# YEARS ("0 1 5" by default; YEARS=1 for a quick run): the window's start-up,
# memory and disk (bench/scale_window.sh), then every section's first open in
# Chromium (bench/scale.bench.ts) for SECTION_YEARS (the last of YEARS). Figures with their targets go to
# bench/results/scale-<date>.md.
# Usage: make bench-scale [YEARS="0 1"]   (needs `make build`)
set -euo pipefail
cd "$(dirname "$0")/.."

export YEARS=${YEARS:-0 1 5}
npx vite build -c scripts/dataset/vite.config.ts >/dev/null
mkdir -p bench/results
out=bench/results/scale-$(date -u +%F).md
{
  echo "# Ostrel at scale, $(date -u '+%F %H:%M') UTC, $(nproc) cores"
  echo
  echo "Records: a chip shop over N years from scripts/dataset (seed 1, ending now)."
  echo "Targets: start to dashboard ≤ 2 × the empty app; every section's first open ≤ 300 ms;"
  echo "no main-thread task over 200 ms while opening a section or typing (❌ marks a miss)."
  echo
} >"$out"
bench/scale_window.sh | tee -a "$out"
for years in ${SECTION_YEARS:-${YEARS##* }}; do
  SCALE_YEARS=$years npx playwright test -c bench/scale.config.ts
  cat "bench/results/scale-sections-${years}y.md" >>"$out"
done
echo "written: $out"
