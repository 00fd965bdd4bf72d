#!/usr/bin/env bash
# Desktop window figures (not a test):
#  - start-up of `ostrel --smoke-test` against a bare WebKitGTK window of the
#    same build loading a one-line page from a private scheme: median time from
#    process start to the first page script (target: ostrel ≤ 1.15 × bare);
#  - a 500 KB photo written through the window's bridge, page to disk
#    (target: median ≤ 30 ms).
# Usage: bench/window_startup.sh [RUNS]   (needs `make build`; runs under Xvfb without a display)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

runs=${1:-9}
build=${OSTREL_BUILD_DIR:-build/host}
cmake --build "$build" --target ostrel ostrel_bare_window >/dev/null
ostrel=$build/ostrel
bare=$build/ostrel_bare_window

work=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-window-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
mkdir -p "$HOME"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
first_script_ms() { sed -n 's/.*ok: first page script \([0-9.]*\) ms.*/\1/p'; }

# One start of each on a warm profile first, then alternate so both see the same machine load.
"$ostrel" --smoke-test --data-dir "$work/data" >/dev/null 2>&1
"$bare" >/dev/null 2>&1
: >"$work/ostrel.txt"
: >"$work/bare.txt"
for _ in $(seq 1 "$runs"); do
  "$ostrel" --smoke-test --data-dir "$work/data" 2>/dev/null | first_script_ms >>"$work/ostrel.txt"
  "$bare" 2>/dev/null | first_script_ms >>"$work/bare.txt"
done
ostrel_ms=$(median <"$work/ostrel.txt")
bare_ms=$(median <"$work/bare.txt")
startup_line=$(awk -v o="$ostrel_ms" -v b="$bare_ms" -v n="$runs" 'BEGIN {
  printf "window start-up, median of %d: first page script ostrel %.1f ms, bare WebKitGTK window %.1f ms, ratio %.2f (target <= 1.15)", n, o, b, o / b
}')
echo "$startup_line"

cat >"$work/photo.js" <<'EOF'
const host = window.__OSTREL_HOST__;
const dataDir = await host.invoke('plugin:path|resolve_directory', { directory: 14 });
const folder = await host.invoke('plugin:path|join', { paths: [dataDir, 'haccp_photos'] });
await host.invoke('create_dir_all', { path: folder });
const path = await host.invoke('plugin:path|join', { paths: [folder, 'bench-photo.jpg'] });
const photo = Array.from({ length: 500 * 1024 }, (_, i) => (i * 31 + (i >> 8)) % 256);
await host.invoke('write_binary_file', { path, contents: photo });
const times = [];
for (let i = 0; i < 31; i++) {
  const start = performance.now();
  await host.invoke('write_binary_file', { path, contents: photo });
  times.push(performance.now() - start);
}
times.sort((a, b) => a - b);
return `${times[15].toFixed(1)} ${times[0].toFixed(1)} ${times[30].toFixed(1)}`;
EOF
read -r write_median write_min write_max < <(OSTREL_SMOKE_SCRIPT="$work/photo.js" "$ostrel" --smoke-test \
  --data-dir "$work/data" 2>/dev/null | sed -n 's/^smoke script result: "\(.*\)"$/\1/p')
write_line="photo write through the bridge, 500 KB page to disk, 31 writes: median ${write_median} ms (min ${write_min}, max ${write_max}; target <= 30)"
echo "$write_line"
mkdir -p bench/results
printf '%s\n%s\n' "$startup_line" "$write_line" >bench/results/window.txt
