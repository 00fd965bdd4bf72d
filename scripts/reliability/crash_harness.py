#!/usr/bin/env python3
"""Crash durability of the desktop window.

Starts the real window (smoke-test mode, `round.js`) on one data folder, lets
the page save records through its storage facade, and kills it at a random
moment: alternately the app process alone and its whole process tree (the web
view's web and network processes too, as a power cut or a forced logout
would). After each kill the window starts again on the same folder and checks
that every acknowledged record is there with the same fields and every
acknowledged photo file holds its exact bytes, and measures how far behind the
last acknowledged write the reception draft in localStorage is.

A save counts as acknowledged only once its "smoke line: ack …" has been read
here, so a line lost in the kill can only under-count.

Run it under a display (xvfb-run). Exit status 1 when an acknowledged record
or photo is lost or the store fails to open.
"""

import argparse
import json
import os
import queue
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
LINE_PREFIX = "smoke line: "
START_TIMEOUT_S = 120
ACK_TIMEOUT_S = 60
COOLING_FIRST_SAVE = "cooling"


def photo_bytes(seed: int, size: int) -> bytes:
    """The bytes round.js writes for a photo (same 32-bit LCG)."""
    out = bytearray(size)
    out[0:4] = b"\xff\xd8\xff\xe0"
    x = seed & 0xFFFFFFFF
    for i in range(4, size):
        x = (x * 1103515245 + 12345) & 0xFFFFFFFF
        out[i] = (x >> 16) & 0xFF
    return bytes(out)


def process_tree(root: int) -> list[int]:
    """root and every process below it, found by parent pid."""
    children: dict[int, list[int]] = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as stat:
                fields = stat.read().rsplit(b")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except (OSError, IndexError, ValueError):
            continue
    tree, todo = [], [root]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(children.get(pid, []))
    return tree


def alive(pid: int) -> bool:
    try:
        with open(f"/proc/{pid}/stat", "rb") as stat:
            return stat.read().rsplit(b")", 1)[1].split()[0] != b"Z"
    except OSError:
        return False


def is_network_process(pid: int) -> bool:
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            return b"NetworkProcess" in cmdline.read()
    except OSError:
        return False


class Window:
    """One start of the window; its output lines are read live on a thread."""

    def __init__(self, ostrel: str, data: Path, script: Path, env: dict):
        self.lines: "queue.Queue[str | None]" = queue.Queue()
        self.proc = subprocess.Popen(
            [ostrel, "--smoke-test", "--data-dir", str(data)],
            env={**env, "OSTREL_SMOKE_SCRIPT": str(script), "OSTREL_SMOKE_HOLD": "1",
                 "OSTREL_SMOKE_TIME_LIMIT": str(START_TIMEOUT_S)},
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True)
        self.log: list[str] = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        assert self.proc.stdout
        for raw in self.proc.stdout:
            self.lines.put(raw.decode("utf-8", "replace").rstrip("\n"))
        self.lines.put(None)

    def next_line(self, deadline: float) -> "str | None | bool":
        """The next line; None at end of output; False at the deadline."""
        try:
            line = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
        except queue.Empty:
            return False
        if line is not None:
            self.log.append(line)
            del self.log[:-200]
        return line


class Harness:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.expected: dict[str, dict] = {}  # id -> {kind, json, partial}
        self.photos: dict[str, tuple[int, int]] = {}  # reference -> (seed, size)
        self.photo_seed = self.rng.randrange(1 << 31)
        self.draft_last: "tuple[int, int] | None" = None  # (counter, ms)
        self.draft_counter = 1
        self.acks: dict[str, int] = {}
        self.kills = {"app": 0, "tree": 0}
        self.lost: dict[str, int] = {}
        self.changed = 0
        self.photos_lost = 0
        self.photos_inline = 0
        self.open_failures = 0
        self.save_errors = 0
        self.draft_age: dict[str, list[int]] = {"app": [], "tree": []}
        self.draft_missing = {"app": 0, "tree": 0}
        self.problems: list[str] = []
        self.stopped_early = False

    # -- one line of the page --------------------------------------------
    def take(self, line: str) -> "dict | None":
        """Records an acknowledgement; answers the verify report when it is one."""
        if not line.startswith(LINE_PREFIX):
            return None
        word, _, rest = line[len(LINE_PREFIX):].partition(" ")
        try:
            if word == "verify":
                return json.loads(rest)
            if word == "ack":
                kind, _, text = rest.partition(" ")
                record = json.loads(text)
                self.expected[record["id"]] = {
                    "kind": kind, "json": text, "partial": kind == COOLING_FIRST_SAVE}
                self.acks[kind] = self.acks.get(kind, 0) + 1
            elif word == "photo":
                reference, seed, size = rest.split(" ")
                self.photos[reference] = (int(seed), int(size))
                self.photo_seed = max(self.photo_seed, int(seed))
                self.acks["photo"] = self.acks.get("photo", 0) + 1
            elif word == "photo-inline":
                self.photos_inline += 1
            elif word == "draft":
                counter, ms = (int(v) for v in rest.split(" "))
                if self.draft_last is None or counter > self.draft_last[0]:
                    self.draft_last = (counter, ms)
                self.draft_counter = max(self.draft_counter, counter + 1)
            elif word == "save-error":
                self.save_errors += 1
                self.problems.append(f"save failed: {rest}")
        except (ValueError, KeyError, TypeError):
            pass  # a line cut by the kill: not an acknowledgement
        return None

    # -- checks after a restart -------------------------------------------
    def check(self, report: dict, last_kill: "str | None"):
        if not report.get("open"):
            self.open_failures += 1
            self.problems.append(f"store did not open: {report.get('error')}")
            return
        for record_id in report["missing"]:
            kind = self.expected[record_id]["kind"].replace("-update", "")
            self.lost[kind] = self.lost.get(kind, 0) + 1
            self.problems.append(f"lost {record_id} after a kill of the {last_kill}")
            del self.expected[record_id]  # counted once
        if report["changedCount"]:
            self.changed += report["changedCount"]
            for item in report["changed"]:
                self.problems.append(f"changed {item['id']}: {item['expected']} -> {item['found']}")
                self.expected.pop(item["id"], None)
        for reference, (seed, size) in list(self.photos.items()):
            path = self.data / reference
            try:
                same = path.read_bytes() == photo_bytes(seed, size)
            except OSError:
                same = False
            if not same:
                self.photos_lost += 1
                self.problems.append(f"photo {reference} missing or different after a kill of the {last_kill}")
                del self.photos[reference]
        if last_kill and self.draft_last:
            found = report.get("draft") or {}
            counter, stamp = found.get("counter"), found.get("timestamp")
            if not isinstance(counter, int) or not isinstance(stamp, (int, float)):
                self.draft_missing[last_kill] += 1
            else:
                age = self.draft_last[1] - stamp if counter < self.draft_last[0] else 0
                self.draft_age[last_kill].append(max(0, int(age)))

    def script(self, round_no: int, verify_only: bool) -> Path:
        plan = {
            "round": round_no, "verifyOnly": verify_only, "pauseMs": self.args.pause_ms,
            "photoSeed": self.photo_seed, "draftStart": self.draft_counter,
            "expected": self.expected,
        }
        path = self.work / "round.js"
        path.write_text(f"const plan = {json.dumps(plan)};\n" + (HERE / "round.js").read_text())
        return path

    def kill(self, window: Window, kind: str):
        tree = process_tree(window.proc.pid)
        if kind == "app":
            os.kill(window.proc.pid, signal.SIGKILL)
        else:
            # Freeze everything first so no process outlives the others.
            for pid in tree:
                try:
                    os.kill(pid, signal.SIGSTOP)
                except ProcessLookupError:
                    pass
            for pid in tree:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        window.proc.wait()
        # The network process holds the record store and localStorage: the
        # restart waits for it to end by itself, as the web view makes it do.
        # A web process left behind can no longer write anything; it is ended.
        deadline = time.monotonic() + 20
        while any(alive(pid) for pid in tree if is_network_process(pid)) and time.monotonic() < deadline:
            time.sleep(0.05)
        for pid in tree[1:]:
            if alive(pid):
                if is_network_process(pid):
                    self.problems.append(f"the network process {pid} outlived the window by 20 s")
                os.kill(pid, signal.SIGKILL)
        # Lines printed before the kill are still acknowledgements.
        while (line := window.next_line(time.monotonic() + 0.5)) not in (None, False):
            self.take(line)

    def sabotage(self):
        """Proves the checks: a record never saved, a record whose fields
        differ and a damaged photo must all be reported at the next restart."""
        self.expected["temp-1"] = {"kind": "temperature", "json": '{"id":"temp-1"}', "partial": False}
        record_id, entry = next((k, v) for k, v in self.expected.items() if v["kind"] == "oil")
        entry["json"] = entry["json"].replace('"operator":"', '"operator":"X')
        reference = next(iter(self.photos))
        path = self.data / reference
        path.write_bytes(path.read_bytes()[:-1] + b"!")
        print(f"sabotage: temp-1 never saved, {record_id} changed, {reference} damaged")

    def phase(self, name: str, began: float):
        if self.args.verbose:
            print(f"  {name}: {time.monotonic() - began:.1f} s", flush=True)

    def run_round(self, round_no: int, last_kill: "str | None", final: bool) -> "str | None":
        began = time.monotonic()
        window = Window(self.args.ostrel, self.data, self.script(round_no, final), self.env)
        report, deadline = None, time.monotonic() + START_TIMEOUT_S + 10
        while report is None:
            line = window.next_line(deadline)
            if line is None or line is False:
                break
            report = self.take(line)
        if report is None:
            report = {"open": False, "error": "no answer from the page:\n    " + "\n    ".join(window.log[-15:])}
        self.check(report, last_kill)
        self.phase("restart and check", began)
        if final or not report.get("open"):
            self.kill(window, "tree")
            return None
        kind = "app" if round_no % 2 == 0 else "tree"
        target = sum(self.acks.values()) + self.rng.randint(3, 40)
        deadline = time.monotonic() + ACK_TIMEOUT_S
        while sum(self.acks.values()) < target:
            line = window.next_line(deadline)
            if line is None or line is False:
                self.problems.append(f"round {round_no}: saving stopped:\n    " + "\n    ".join(window.log[-15:]))
                break
            self.take(line)
        stop = time.monotonic() + self.rng.uniform(0, 1.0)
        while (line := window.next_line(stop)) not in (None, False):
            self.take(line)
        self.phase("saving", began)
        self.kill(window, kind)
        self.phase("kill", began)
        self.kills[kind] += 1
        return kind

    def run(self) -> int:
        self.work = Path(tempfile.mkdtemp(prefix="ostrel-reliability."))
        self.data = self.work / "data"
        home = self.work / "home"
        for folder in ("home", "config", "cache", "share"):
            (self.work / folder).mkdir()
        self.env = {**os.environ, "HOME": str(home), "XDG_CONFIG_HOME": str(self.work / "config"),
                    "XDG_CACHE_HOME": str(self.work / "cache"), "XDG_DATA_HOME": str(self.work / "share"),
                    "MESA_SHADER_CACHE_DISABLE": "true"}
        started = time.monotonic()
        last_kill = None
        # SIGTERM or Ctrl-C: the round under way ends with its kill, the store
        # is checked once more and the figures so far are printed.
        def stop(*_):
            self.stopped_early = True
        signal.signal(signal.SIGTERM, stop)
        signal.signal(signal.SIGINT, stop)
        round_no = 0
        try:
            while round_no < self.args.kills and not self.stopped_early:
                last_kill = self.run_round(round_no, last_kill, final=False)
                round_no += 1
                if self.args.sabotage and round_no == 1:
                    self.sabotage()
                if self.args.verbose:
                    print(f"round {round_no}: kills {self.kills}, acks {sum(self.acks.values())}, "
                          f"problems {len(self.problems)}", flush=True)
            self.run_round(round_no, last_kill, final=True)
        finally:
            if self.args.keep:
                print(f"data kept in {self.work}")
            else:
                shutil.rmtree(self.work, ignore_errors=True)
        return self.report(time.monotonic() - started)

    def report(self, seconds: float) -> int:
        def ages(kind):
            values = self.draft_age[kind]
            if not values:
                return "none measured"
            return (f"median {statistics.median(values):.0f} ms, max {max(values)} ms "
                    f"over {len(values)} kills, draft missing after {self.draft_missing[kind]}")
        records = {k: v for k, v in self.acks.items() if k != "photo"}
        lost_total = sum(self.lost.values()) + self.changed
        lines = [
            f"Crash durability of the desktop window ({seconds:.0f} s, seed {self.args.seed})",
            f"kills: {sum(self.kills.values())} (app process alone {self.kills['app']}, "
            f"whole process tree {self.kills['tree']})",
            "records acknowledged: " + ", ".join(f"{k} {v}" for k, v in sorted(records.items()))
            + f" (total {sum(records.values())})",
            "records lost: " + (", ".join(f"{k} {v}" for k, v in sorted(self.lost.items())) or "0")
            + f"; changed: {self.changed}",
            f"photos acknowledged: {self.acks.get('photo', 0)}, lost: {self.photos_lost}, "
            f"kept inline (file not written): {self.photos_inline}",
            f"draft age lost, app process killed: {ages('app')}",
            f"draft age lost, whole tree killed: {ages('tree')}",
            f"store failures to open: {self.open_failures}; save errors: {self.save_errors}",
        ]
        if self.stopped_early:
            lines.insert(1, f"stopped early: {sum(self.kills.values())} of {self.args.kills} kills")
        text = "\n".join(lines)
        print(text)
        for problem in self.problems[:30]:
            print("  " + problem)
        if self.args.out:
            Path(self.args.out).parent.mkdir(parents=True, exist_ok=True)
            Path(self.args.out).write_text(text + "\n")
        failed = lost_total or self.photos_lost or self.open_failures
        print("FAIL" if failed else "PASS")
        return 1 if failed else 0


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ostrel", default="build/ostrel")
    parser.add_argument("--kills", type=int, default=300)
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--pause-ms", type=int, default=30, help="pause between two saves")
    parser.add_argument("--out", help="also write the figures to this file")
    parser.add_argument("--keep", action="store_true", help="keep the data folder")
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--sabotage", action="store_true",
                        help="after the first kill, fake one lost record, one changed record and one damaged "
                             "photo: the run must fail with exactly these")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        print("no display: run under xvfb-run", file=sys.stderr)
        return 2
    return Harness(args).run()


if __name__ == "__main__":
    sys.exit(main())
