#!/usr/bin/env python3
"""Writes the cooling alarm clip (assets/public/sounds/cooling-alarm.wav).

A two-tone ringtone synthesised here, so the application ships its own sound
with no network and no third-party licence (the clip is part of this project).
"""
import math
import struct
import wave
from pathlib import Path

RATE = 16000
OUT = Path(__file__).resolve().parent.parent / "assets/public/sounds/cooling-alarm.wav"


def tone(freq_hz: float, seconds: float, volume: float = 0.6) -> list[float]:
    n = int(RATE * seconds)
    fade = int(RATE * 0.01)  # 10 ms ramps avoid clicks
    out = []
    for i in range(n):
        env = min(1.0, i / fade, (n - i) / fade)
        s = math.sin(2 * math.pi * freq_hz * i / RATE) + 0.3 * math.sin(4 * math.pi * freq_hz * i / RATE)
        out.append(volume * env * s / 1.3)
    return out


def silence(seconds: float) -> list[float]:
    return [0.0] * int(RATE * seconds)


samples: list[float] = []
for _ in range(3):
    samples += tone(988, 0.14) + silence(0.04) + tone(784, 0.14) + silence(0.08)
samples += silence(0.5)

OUT.parent.mkdir(parents=True, exist_ok=True)
with wave.open(str(OUT), "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(RATE)
    w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))
print(f"wrote {OUT}")
