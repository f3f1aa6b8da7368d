#!/usr/bin/env python3
"""Draws the program icon (a speech bubble with a "Z" on a blue tile) and writes
src/resources/zelto.ico with 16x16 and 32x32 images, 32-bit with alpha."""
import struct, sys, os

def inside_round_rect(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and x0 <= x <= x1 and y0 <= y <= y1

def inside_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)

def inside_z(x, y):
    # A "Z" in the bubble: top bar, bottom bar and the diagonal between them.
    if 0.34 <= y <= 0.41 and 0.30 <= x <= 0.70:
        return True
    if 0.59 <= y <= 0.66 and 0.30 <= x <= 0.70:
        return True
    if 0.41 <= y <= 0.59:
        t = (y - 0.41) / 0.18
        centre = 0.66 - t * 0.32
        return abs(x - centre) <= 0.055
    return False

def colour_at(x, y):
    """Colour (r, g, b, a) of the icon at (x, y) in the unit square."""
    if not inside_round_rect(x, y, 0.02, 0.02, 0.98, 0.98, 0.18):
        return (0, 0, 0, 0)
    bubble = inside_round_rect(x, y, 0.16, 0.20, 0.84, 0.78, 0.14) or \
        inside_triangle(x, y, (0.26, 0.70), (0.46, 0.70), (0.22, 0.90))
    if bubble:
        return (24, 72, 160, 255) if inside_z(x, y) else (255, 255, 255, 255)
    shade = int(40 * y)
    return (30 + shade, 110 + shade, 210, 255)

def render(size, samples=4):
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px + (sx + 0.5) / samples) / size,
                                  (py + (sy + 0.5) / samples) / size)
                    for i in range(3):
                        acc[i] += c[i] * c[3]
                    acc[3] += c[3]
            n = samples * samples
            alpha = acc[3] / n
            if acc[3]:
                rgb = [int(acc[i] / acc[3]) for i in range(3)]
            else:
                rgb = [0, 0, 0]
            row.append((rgb[0], rgb[1], rgb[2], int(alpha)))
        rows.append(row)
    return rows

def bitmap(size):
    pixels = render(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    data = bytearray()
    for row in reversed(pixels):           # bottom-up
        for r, g, b, a in row:
            data += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        data += bits
    return header + bytes(data)

def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), '..', 'src', 'resources', 'zelto.ico')
    images = [(s, bitmap(s)) for s in (16, 32)]
    icon = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        icon += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        icon += data
    with open(out, 'wb') as f:
        f.write(icon)

main()
