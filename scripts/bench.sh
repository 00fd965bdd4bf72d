#!/usr/bin/env bash
# Benchmarks (not tests): each prints its figures; results land in bench/results/.
set -euo pipefail
cd "$(dirname "$0")/.."

# Host: a 500 KB photo through write_binary_file/read_binary_file (request text
# to answer text) and serving index.html and the biggest script.
mkdir -p bench/results
build/host/ostrel_bench --benchmark_out=bench/results/host.json --benchmark_out_format=json

# Storage facade against raw IndexedDB in headless Chromium.
npx playwright test -c bench/storage.config.ts

# PDF report: 10,000 rows laid out against plain jspdf-autotable on the same cells.
npx vitest run -c bench/reportPdf.config.ts

# Due list and a 90-day trend chart over five years of records (scripts/dataset).
npx playwright test -c bench/todo.config.ts

# Backup archive (75,000 records + 1,000 photos) against fflate zipping the same bytes in one call.
npx playwright test -c bench/backup.config.ts

# Desktop window: start-up against a bare WebKitGTK window, photo write through the bridge.
bench/window_startup.sh

# Serve mode: memory peak while a process without the secret sends 1 GB to the bridge.
bench/serve_body_memory.py --binary build/ostrel
bench/serve_body_memory.py --binary build/ostrel --chunked

# Five years of records: window start-up, memory, disk and every section's first open.
bench/scale.sh
