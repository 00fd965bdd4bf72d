#!/usr/bin/env bash
# The desktop window under a display (run it inside xvfb-run): start-up, the
# bridge from the page, the web view profile surviving kill -9, downloads,
# links out of the app, the camera, native message boxes and closing.
#   window_test.sh CASE path/to/ostrel [path/to/close_window]
#   CASE: smoke persistence bridge downloads navigation links crash camera dialogs reception_photo label_print
#         automation
#   (reception_photo types through the whole reception form: its windows get
#   OSTREL_SMOKE_TIME_LIMIT=90 instead of the default 20 s)
#   (links and dialogs drive the mouse and keyboard with xdotool)
# Pages are driven through the smoke-test hook (OSTREL_SMOKE_SCRIPT); the
# scripts in scripts/ return "ok" or what went wrong.
set -euo pipefail

case_name=$1
ostrel=$(realpath "$2")
scripts=$(cd "$(dirname "$0")/scripts" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-window-test.XXXXXX")
children=()
# end_tree PID: ends PID and the web view's processes it started.
end_tree() {
  local pids
  pids="$1 $(pgrep -P "$1" | tr '\n' ' ' || true)"
  # shellcheck disable=SC2086
  kill -9 $pids 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  for pid in $pids; do
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  done
}
cleanup() {
  for pid in "${children[@]+"${children[@]}"}"; do end_tree "$pid"; done
  rm -rf "$work" 2>/dev/null || { sleep 2 && rm -rf "$work"; }
}
trap cleanup EXIT

# Nothing of the user's: home, settings and the Downloads folder are temporary.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/share"
export MESA_SHADER_CACHE_DISABLE=true
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$work/Downloads"
echo "XDG_DOWNLOAD_DIR=\"$work/Downloads\"" >"$XDG_CONFIG_HOME/user-dirs.dirs"
# Addresses handed to the system's opener are written down, never opened.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$1" >>"%s"\n' "$work/opened.txt" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
data="$work/data"

fail() {
  echo "FAIL ($case_name): $*" >&2
  exit 1
}

# run_page SCRIPT: the window on $data, SCRIPT run once loaded; prints the output.
run_page() {
  OSTREL_SMOKE_SCRIPT="$scripts/$1" timeout 120 "$ostrel" --smoke-test --data-dir "$data" 2>&1
}

expect_ok() {
  local output=$1
  grep -q '^smoke script result: "ok"$' <<<"$output" || fail "$(printf 'expected "ok":\n%s' "$output")"
}

# start_held SCRIPT LOG: the window kept open after SCRIPT; sets $held_pid.
start_held() {
  OSTREL_SMOKE_SCRIPT="$scripts/$1" OSTREL_SMOKE_HOLD=1 "$ostrel" --smoke-test --data-dir "$data" >"$2" 2>&1 &
  held_pid=$!
  children+=("$held_pid")
  for _ in $(seq 1 300); do
    grep -q '^smoke script result: ' "$2" && return 0
    kill -0 "$held_pid" 2>/dev/null || fail "$(printf 'window ended early:\n%s' "$(cat "$2")")"
    sleep 0.1
  done
  fail "$(printf 'no script result within 30 s:\n%s' "$(cat "$2")")"
}

case $case_name in
  smoke)
    output=$(timeout 60 "$ostrel" --smoke-test --data-dir "$data" 2>&1) || fail "$(printf 'exit %s:\n%s' $? "$output")"
    grep -Eq '^ostrel smoke test ok: first page script [0-9.]+ ms, load finished [0-9.]+ ms after process start$' \
      <<<"$output" || fail "$(printf 'no timing line:\n%s' "$output")"
    # Without a display it ends at once with the reason, not after the time limit.
    if output=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$ostrel" --smoke-test --data-dir "$data" 2>&1); then
      fail "smoke test passed without a display"
    fi
    grep -q 'display' <<<"$output" || fail "$(printf 'no reason given without a display:\n%s' "$output")"
    ;;

  persistence)
    start_held persist_write.js "$work/write.log"
    grep -q '^smoke script result: "written"$' "$work/write.log" || fail "$(cat "$work/write.log")"
    web_processes=$(pgrep -P "$held_pid" || true)
    kill -9 "$held_pid"
    wait "$held_pid" 2>/dev/null || true
    # The web view's own processes end after their parent; the restart waits for them.
    for pid in $web_processes; do
      for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
    done
    expect_ok "$(run_page persist_read.js)"
    ;;

  bridge)
    output=$(run_page bridge.js)
    expect_ok "$output"
    photo=$(find "$data" -name photo-500k.jpg -path '*haccp_photos*')
    [[ -n "$photo" && $(stat -c %s "$photo") == 512000 ]] || fail "photo not on disk with 512000 bytes: '$photo'"
    [[ -z $(find "$data" -name outside.bin) ]] || fail "a file was written outside the photo folder"
    ;;

  downloads)
    start_held downloads.js "$work/downloads.log"
    first="$work/Downloads/étalonnages.csv"
    second="$work/Downloads/étalonnages (1).csv"
    for _ in $(seq 1 100); do
      [[ -s "$first" && -s "$second" ]] && break
      sleep 0.1
    done
    [[ $(cat "$first" 2>/dev/null) == "premier;1" ]] || fail "first download: $(ls -la "$work/Downloads")"
    [[ $(cat "$second" 2>/dev/null) == "second;2" ]] || fail "second download: $(ls -la "$work/Downloads")"
    end_tree "$held_pid"
    # A Downloads folder that cannot be made: the failure goes to the host log.
    touch "$work/not-a-folder"
    echo "XDG_DOWNLOAD_DIR=\"$work/not-a-folder/Downloads\"" >"$XDG_CONFIG_HOME/user-dirs.dirs"
    start_held downloads.js "$work/failed.log"
    for _ in $(seq 1 50); do
      grep -q 'download.*étalonnages.csv' "$work/failed.log" && break
      sleep 0.1
    done
    grep 'download' "$work/failed.log" | grep -q 'étalonnages.csv' || fail "$(printf 'no log of the failure:\n%s' "$(cat "$work/failed.log")")"
    ;;

  navigation)
    expect_ok "$(run_page navigation.js)"
    ;;

  links)
    command -v xdotool >/dev/null || fail "xdotool is missing (scripts/setup.sh installs it)"
    start_held links.js "$work/links.log"
    expect_ok "$(cat "$work/links.log")"
    wait_opened() {
      for _ in $(seq 1 50); do
        grep -qx "$1" "$work/opened.txt" 2>/dev/null && return 0
        sleep 0.1
      done
      fail "$1 not handed to the system: $(cat "$work/opened.txt" 2>/dev/null)"
    }
    wait_opened https://example.com/nouvel-onglet
    main_window=$(xdotool search --onlyvisible --name '^Ostrel$' | head -1)
    xdotool mousemove --window "$main_window" 640 400 click 1
    wait_opened https://example.com/meme-fenetre
    sleep 1
    # Had the view followed the link, the page would have failed to load and the smoke test ended.
    kill -0 "$held_pid" 2>/dev/null || fail "$(printf 'the window left the app:\n%s' "$(cat "$work/links.log")")"
    ;;

  crash)
    # A normal run (no smoke test): a crashed web process brings the page back.
    "$ostrel" --data-dir "$data" >"$work/crash.log" 2>&1 &
    app_pid=$!
    children+=("$app_pid")
    web_process() { pgrep -P "$app_pid" -f WebKitWebProcess | head -1 || true; }
    first=""
    for _ in $(seq 1 100); do
      first=$(web_process)
      [[ -n $first ]] && break
      sleep 0.1
    done
    [[ -n $first ]] || fail "no web process"
    sleep 2
    kill -9 "$first"
    for _ in $(seq 1 100); do
      grep -q 'reloading the page' "$work/crash.log" && [[ -n $(web_process) && $(web_process) != "$first" ]] && break
      sleep 0.1
    done
    grep -q 'the web process crashed' "$work/crash.log" || fail "$(printf 'crash not logged:\n%s' "$(cat "$work/crash.log")")"
    [[ -n $(web_process) && $(web_process) != "$first" ]] || fail "$(printf 'page not reloaded:\n%s' "$(cat "$work/crash.log")")"
    kill -0 "$app_pid" 2>/dev/null || fail "the window ended after the crash"
    ;;

  camera)
    expect_ok "$(OSTREL_SMOKE_MOCK_CAMERA=1 run_page camera.js)"
    ;;

  reception_photo)
    # A photo from the simulated camera is a file in haccp_photos, shown again after a restart.
    export OSTREL_SMOKE_TIME_LIMIT=90
    output=$(OSTREL_SMOKE_MOCK_CAMERA=1 run_page reception_photo_take.js) || true
    reference=$(sed -n 's/^smoke script result: "\(haccp_photos\/[0-9]*\.jpeg\)"$/\1/p' <<<"$output")
    [[ -n $reference ]] || fail "$(printf 'no photo reference:\n%s' "$output")"
    [[ $(head -c 3 "$data/$reference" | od -An -tx1 | tr -d ' ') == ffd8ff ]] || fail "$data/$reference is not a JPEG"
    expect_ok "$(run_page reception_photo_record.js)"
    expect_ok "$(run_page reception_photo_show.js)"
    ;;

  dialogs)
    close_window=$(realpath "${3:?close_window helper}")
    command -v xdotool >/dev/null || fail "xdotool is missing (scripts/setup.sh installs it)"
    start_held dialogs.js "$work/dialogs.log"
    expect_ok "$(cat "$work/dialogs.log")"
    answers=$(find "$data" -type d -name haccp_photos)
    visible() { xdotool search --onlyvisible --name '.+' 2>/dev/null || true; }
    main_window=""
    for id in $(visible); do
      [[ $(xdotool getwindowname "$id") == Ostrel &&
        $(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p') -ge 800 ]] && main_window=$id
    done
    [[ -n $main_window ]] || fail "no main window"
    # press KEYS: the dialog on screen (waited for) gets KEYS.
    press() {
      local box=""
      for _ in $(seq 1 300); do
        box=$(visible | grep -vx "$main_window" | tail -1 || true)
        [[ -n $box ]] && break
        sleep 0.1
      done
      [[ -n $box ]] || fail "no message box on screen for $1"
      xdotool windowfocus --sync "$box" key "$1"
    }
    # answer KEYS FOLDER: the page records FOLDER after the answer.
    answer() {
      press "$1"
      for _ in $(seq 1 50); do
        [[ -d "$answers/$2" ]] && return 0
        sleep 0.1
      done
      fail "$2 not recorded: $(ls "$answers")"
    }
    answer Return alert-closed
    answer Return confirm-true   # OK is the default button
    answer Escape confirm-again-false
    answer Escape print-closed
    for _ in $(seq 1 300); do [[ -d "$answers/leave-guard" ]] && break; sleep 0.1; done
    [[ -d "$answers/leave-guard" ]] || fail "the page never set its leave question"
    # click N: a click on the page, seen by the page, which the leave-page question needs.
    # A click that lands while a closing box still holds the pointer is clicked again.
    clicks_seen() { find "$answers" -maxdepth 1 -name 'clicked-*' | wc -l; }
    click() {
      local before
      before=$(clicks_seen)
      for _ in $(seq 1 5); do
        xdotool mousemove --window "$main_window" 640 790 click 1
        for _ in $(seq 1 30); do
          (($(clicks_seen) > before)) && return 0
          sleep 0.1
        done
      done
      fail "click $1 not seen by the page"
    }
    click 1
    "$close_window" "$main_window"
    press alt+r  # "Rester"
    sleep 1
    kill -0 "$held_pid" 2>/dev/null || fail "the window closed although the user chose to stay"
    click 2
    "$close_window" "$main_window"
    press alt+q  # "Quitter"
    status=0
    timeout 10 tail --pid="$held_pid" -f /dev/null || fail "the window did not close after Quitter"
    wait "$held_pid" || status=$?
    [[ $status == 0 ]] || fail "exit status $status after closing"
    ;;

  label_print)
    command -v xdotool >/dev/null || fail "xdotool is missing (scripts/setup.sh installs it)"
    start_held label_print.js "$work/label.log"
    expect_ok "$(cat "$work/label.log")"
    answers=$(find "$data" -type d -name haccp_photos)
    wait_answer() {
      for _ in $(seq 1 300); do
        [[ -d "$answers/$1" ]] && return 0
        sleep 0.1
      done
      fail "$(printf '%s not recorded: %s\n%s' "$1" "$(ls "$answers")" "$(cat "$work/label.log")")"
    }
    wait_answer label-image-638x342
    # The host's print dialog opens over the window; Escape closes it.
    main_window=""
    for _ in $(seq 1 150); do
      main_window=$(xdotool search --onlyvisible --name '^Ostrel$' | head -1 || true)
      [[ -n $main_window ]] && break
      sleep 0.1
    done
    print_dialog=""
    for _ in $(seq 1 600); do
      for id in $(xdotool search --onlyvisible --name '.+' 2>/dev/null || true); do
        [[ $id != "$main_window" && $(xdotool getwindowname "$id") =~ ^(Print|Imprimer)$ ]] && print_dialog=$id
      done
      [[ -n $print_dialog ]] && break
      sleep 0.1
    done
    [[ -n $print_dialog ]] || fail "no print dialog on screen"
    xdotool windowfocus --sync "$print_dialog" key Escape
    wait_answer status-printed
    wait_answer frame-removed
    ;;

  automation)
    # Driven only on a data folder of its own: never the user's records.
    if output=$(timeout 30 "$ostrel" --automation 2>&1); then
      fail "--automation started without --data-dir"
    fi
    grep -q -- '--automation needs --data-dir' <<<"$output" || fail "$(printf 'no reason given:\n%s' "$output")"
    [[ ! -e "$XDG_DATA_HOME/com.ostrel" ]] || fail "the refused start wrote into the user's data folder"
    # With its folder, the window starts and serves the page as usual.
    output=$(timeout 60 "$ostrel" --automation --smoke-test --data-dir "$data" 2>&1) || fail "$(printf 'exit %s:\n%s' $? "$output")"
    grep -q '^ostrel smoke test ok: ' <<<"$output" || fail "$(printf 'no smoke line:\n%s' "$output")"
    ;;

  *)
    fail "unknown case"
    ;;
esac
echo "PASS ($case_name)"
