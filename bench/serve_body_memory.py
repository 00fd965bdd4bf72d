#!/usr/bin/env python3
"""Serve mode's memory peak under a large bridge request without the secret.

Starts `ostrel --serve` on a throw-away data folder, streams SIZE bytes of
zeros to the bridge on 127.0.0.1 (with the access cookie but no secret;
Content-Length or chunked) and prints the host's VmHWM before and after.
Nothing but loopback is contacted.

  bench/serve_body_memory.py [--binary build/ostrel] [--size-mb 1024] [--chunked] [--with-secret]

--with-secret sends the page's secret, so that the body limit is what stops it.
"""

import argparse
import re
import shutil
import socket
import subprocess
import tempfile
import time

CHUNK = b"\0" * (1 << 20)


def vm_hwm_kib(pid: int) -> int:
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM")


def page_secret(port: int, cookie: str) -> str:
    with socket.create_connection(("127.0.0.1", port), timeout=10) as sock:
        sock.sendall(
            f"GET / HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nCookie: {cookie}\r\nConnection: close\r\n\r\n".encode(
                "ascii"
            )
        )
        page = b""
        while chunk := sock.recv(65536):
            page += chunk
    match = re.search(rb"'X-Ostrel-Secret': '([0-9a-f]{64})'", page)
    if not match:
        raise RuntimeError("no secret in the page")
    return match.group(1).decode("ascii")


def send(port: int, size: int, chunked: bool, cookie: str, secret: str, timeout: float) -> str:
    """Streams the body; returns the status line, or what ended the upload."""
    head = (
        f"POST /__ostrel/invoke HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nCookie: {cookie}\r\n"
        "Content-Type: application/json\r\n"
    )
    if secret:
        head += f"X-Ostrel-Secret: {secret}\r\n"
    head += "Transfer-Encoding: chunked\r\n" if chunked else f"Content-Length: {size}\r\n"
    deadline = time.monotonic() + timeout
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as sock:
        sock.sendall((head + "\r\n").encode("ascii"))
        sent = 0
        try:
            while sent < size and time.monotonic() < deadline:
                piece = CHUNK[: min(len(CHUNK), size - sent)]
                if chunked:
                    sock.sendall(f"{len(piece):x}\r\n".encode("ascii") + piece + b"\r\n")
                else:
                    sock.sendall(piece)
                sent += len(piece)
            if chunked and sent >= size:
                sock.sendall(b"0\r\n\r\n")
        except OSError as error:
            ended = f"upload ended by the host after {sent >> 20} MiB ({error.strerror})"
        else:
            ended = f"uploaded {sent >> 20} MiB"
        try:
            reply = sock.recv(4096).decode("latin-1").split("\r\n", 1)[0]
        except OSError as error:
            reply = f"no reply ({error.strerror})"
    return f"{ended}; reply: {reply or 'connection closed'}"


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default="build/ostrel")
    parser.add_argument("--size-mb", type=int, default=1024)
    parser.add_argument("--chunked", action="store_true")
    parser.add_argument("--with-secret", action="store_true")
    parser.add_argument("--timeout", type=float, default=120.0)
    options = parser.parse_args()

    data_dir = tempfile.mkdtemp(prefix="ostrel-body-")
    host = subprocess.Popen(
        [options.binary, "--serve", "--port", "0", "--data-dir", data_dir],
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        text=True,
    )
    try:
        port = None
        for line in host.stdout:
            match = re.search(r"Ostrel: http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]{64})", line)
            if match:
                port = int(match.group(1))
                cookie = f"ostrel_{port}={match.group(2)}"
                break
        if port is None:
            raise RuntimeError("the host did not start")
        secret = page_secret(port, cookie) if options.with_secret else ""
        before = vm_hwm_kib(host.pid)
        started = time.monotonic()
        outcome = send(port, options.size_mb << 20, options.chunked, cookie, secret, options.timeout)
        elapsed = time.monotonic() - started
        time.sleep(0.5)  # lets the host finish what it does with the request
        after = vm_hwm_kib(host.pid)
        kind = "chunked" if options.chunked else "Content-Length"
        who = "with" if secret else "without"
        print(f"{options.binary}: {options.size_mb} MiB ({kind}) {who} the secret: {outcome}")
        print(f"  VmHWM before {before / 1024:.1f} MiB, after {after / 1024:.1f} MiB, {elapsed:.1f} s")
    finally:
        host.terminate()
        try:
            host.wait(timeout=10)
        except subprocess.TimeoutExpired:
            print("  the host did not stop within 10 s of SIGTERM; killed")
            host.kill()
            host.wait()
        shutil.rmtree(data_dir, ignore_errors=True)


if __name__ == "__main__":
    main()
