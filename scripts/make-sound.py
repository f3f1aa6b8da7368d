#!/usr/bin/env python3
"""Writes the built-in new-message sound, src/resources/new_message.wav: a two-note
chime of 0.46 s, PCM, mono, 22050 samples per second, 8 bits."""
import math, struct, sys, os

RATE = 22050
LENGTH = 0.46

def sample(t):
    # Two short notes (E6 then A6), each with a quick attack and an exponential decay.
    value = 0.0
    for start, freq in ((0.0, 1318.5), (0.15, 1760.0)):
        local = t - start
        if local < 0:
            continue
        attack = min(1.0, local / 0.005)
        decay = math.exp(-local * 9.0)
        value += 0.45 * attack * decay * math.sin(2 * math.pi * freq * local)
    tail = min(1.0, (LENGTH - t) / 0.02)   # fade the last 20 ms to silence
    return value * max(0.0, tail)

def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), '..', 'src', 'resources', 'new_message.wav')
    count = int(RATE * LENGTH)
    data = bytes(max(0, min(255, int(round(128 + 127 * sample(i / RATE))))) for i in range(count))
    fmt = struct.pack('<HHIIHH', 1, 1, RATE, RATE, 1, 8)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(data)) + data
    if len(data) % 2:
        body += b'\0'
    with open(out, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', len(body)) + body)

main()
