#!/usr/bin/env python3
"""Draws the kit's program icons as 16-colour .ico files (16 x 16 and 32 x 32).

Run it from this folder after changing a drawing; the .ico files it writes are
checked in, so that a build needs no Python.
"""
import struct

# The standard 16-colour palette.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)
CLEAR = None


class Canvas:
    """Shapes are given on a 32-unit grid and scaled to the icon size."""

    def __init__(self, size):
        self.size = size
        self.px = [[CLEAR] * size for _ in range(size)]

    def s(self, v):
        return int(round(v * self.size / 32))

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(self.s(y0), max(self.s(y1), self.s(y0) + 1)):
            for x in range(self.s(x0), max(self.s(x1), self.s(x0) + 1)):
                if 0 <= x < self.size and 0 <= y < self.size:
                    self.px[y][x] = colour

    def frame(self, x0, y0, x1, y1, colour):
        self.rect(x0, y0, x1, y0 + 32 / self.size, colour)
        self.rect(x0, y1 - 32 / self.size, x1, y1, colour)
        self.rect(x0, y0, x0 + 32 / self.size, y1, colour)
        self.rect(x1 - 32 / self.size, y0, x1, y1, colour)

    def poly(self, points, colour):
        pts = [(x * self.size / 32, y * self.size / 32) for x, y in points]
        for y in range(self.size):
            for x in range(self.size):
                cx, cy = x + 0.5, y + 0.5
                inside = False
                for i in range(len(pts)):
                    (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
                    if (ya > cy) != (yb > cy) and cx < (xb - xa) * (cy - ya) / (yb - ya) + xa:
                        inside = not inside
                if inside:
                    self.px[y][x] = colour


def mirvane(c):
    # A monitor showing a browser page, with a red arrow going round it.
    c.rect(3, 5, 27, 23, GREY)
    c.rect(5, 7, 25, 21, WHITE)
    c.rect(5, 7, 25, 10, NAVY)
    c.rect(7, 12, 15, 19, AQUA)
    c.rect(17, 12, 23, 13.5, GREY)
    c.rect(17, 15, 23, 16.5, GREY)
    c.rect(12, 23, 18, 26, GREY)
    c.rect(8, 26, 22, 28, SILVER)
    c.frame(3, 5, 27, 23, BLACK)
    c.poly([(24, 1), (31, 6), (24, 11)], RED)
    c.rect(19, 4.5, 24, 7.5, RED)


def pondrel(c):
    # A folder with a green arrow dropping into it.
    c.poly([(2, 10), (12, 10), (14, 13), (30, 13), (30, 29), (2, 29)], OLIVE)
    c.poly([(2, 15), (30, 15), (30, 29), (2, 29)], YELLOW)
    c.frame(2, 15, 30, 29, OLIVE)
    c.rect(13, 1, 19, 11, GREEN)
    c.poly([(9, 10), (23, 10), (16, 19)], GREEN)


def uninstal(c):
    # A recycle bin with papers and green recycling arrows.
    import math

    def arrow(ax, ay, bx, by, width, colour):
        # A band from a towards b that ends in a head pointing at b.
        dx, dy = bx - ax, by - ay
        length = math.hypot(dx, dy)
        ux, uy = dx / length, dy / length
        nx, ny = -uy, ux
        neck = 0.55
        mx, my = ax + dx * neck, ay + dy * neck
        w = width / 2
        c.poly([(ax + nx * w, ay + ny * w), (mx + nx * w, my + ny * w),
                (mx - nx * w, my - ny * w), (ax - nx * w, ay - ny * w)], colour)
        h = width * 1.25
        c.poly([(mx + nx * h, my + ny * h), (bx, by), (mx - nx * h, my - ny * h)], colour)

    # Papers sticking out of the bin.
    c.poly([(6, 9), (9, 1.5), (16, 3.5), (14, 9)], GREY)
    c.poly([(7.3, 8.5), (9.7, 2.7), (14.8, 4.2), (13.2, 8.5)], WHITE)
    c.poly([(15, 9), (19, 0), (26, 3), (24, 9)], GREY)
    c.poly([(16.3, 8.5), (19.5, 1.3), (24.8, 3.6), (23.2, 8.5)], WHITE)
    # The rim and the tapered body.
    c.rect(4, 8, 28, 11, GREY)
    c.rect(5, 8.5, 27, 9.5, SILVER)
    c.poly([(5.5, 11), (26.5, 11), (24, 31), (8, 31)], GREY)
    c.poly([(7, 11), (25, 11), (22.8, 30), (9.2, 30)], SILVER)
    c.rect(9, 12, 10, 29, WHITE)
    # Three arrows chasing each other round a triangle.
    corners = [(16, 12.5), (23.5, 27), (8.5, 27)]
    for i in range(3):
        (ax, ay), (bx, by) = corners[i - 1], corners[i]
        arrow(ax + (bx - ax) * 0.16, ay + (by - ay) * 0.16,
              ax + (bx - ax) * 0.94, ay + (by - ay) * 0.94, 2.6, GREEN)


def write_ico(path, draw):
    images = []
    for size in (16, 32):
        c = Canvas(size)
        draw(c)
        rows_xor = b""
        rows_and = b""
        for y in reversed(range(size)):
            line = bytearray()
            for x in range(0, size, 2):
                a = c.px[y][x] or 0
                b = c.px[y][x + 1] or 0
                line.append((a << 4) | b)
            line += b"\0" * (-len(line) % 4)
            rows_xor += bytes(line)
            mask = bytearray((size + 7) // 8)
            for x in range(size):
                if c.px[y][x] is None:
                    mask[x // 8] |= 0x80 >> (x % 8)
            mask += b"\0" * (-len(mask) % 4)
            rows_and += bytes(mask)
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0,
                             len(rows_xor) + len(rows_and), 0, 0, 16, 0)
        palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
        images.append((size, header + palette + rows_xor + rows_and))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    write_ico("mirvane.ico", mirvane)
    write_ico("pondrel.ico", pondrel)
    write_ico("uninstal.ico", uninstal)
