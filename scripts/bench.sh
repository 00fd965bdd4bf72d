#!/usr/bin/env bash
# Benchmarks (not tests): each prints its figures; results land in bench/results/.
set -euo pipefail
cd "$(dirname "$0")/.."

# Storage facade against raw IndexedDB in headless Chromium.
npx playwright test -c bench/storage.config.ts
