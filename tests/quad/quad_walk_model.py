#!/usr/bin/env python3
"""Independent model of the quad walk and of the rotate-and-zoom corners,
written from the written rules with Python integers (no overflow, explicit
truncating division). It prints the expected tables of QuadWalkTest.cpp:
for each case, one line per drawn row: the row, the first column and the
source texel (column, row) of every pixel as two digits.

Usage: python3 quad_walk_model.py
"""
import math


def tdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def walk(S, D, clip, e):
    n = len(D)
    T = B = 0
    for i in range(1, n):
        x, y = D[i]
        if y < D[T][1] or (y == D[T][1] and x < D[T][0]):
            T = i
        elif y > D[B][1] or (y == D[B][1] and x > D[B][0]):
            B = i
    nx, pv = (T + 1) % n, (T - 1) % n
    cross = (D[nx][1] - D[T][1]) * (D[pv][0] - D[T][0]) - (D[pv][1] - D[T][1]) * (D[nx][0] - D[T][0])

    def side(start, end, step):
        out, i = [], start
        while i != end:
            j = (i + step) % n
            out.append((i, j))
            i = j
        return out

    if cross > 0:
        lend = (B - 1) % n if D[(B - 1) % n][1] == D[B][1] else B
        rstart = (T - 1) % n if D[(T - 1) % n][1] == D[T][1] else T
        left, right = side(T, lend, 1), side(rstart, B, -1)
    else:
        lend = (B + 1) % n if D[(B + 1) % n][1] == D[B][1] else B
        rstart = (T + 1) % n if D[(T + 1) % n][1] == D[T][1] else T
        left, right = side(T, lend, -1), side(rstart, B, 1)

    one, half = 1 << 20, 1 << 19
    cl, ct, cr, cb = clip
    top, bottom = D[T][1], D[B][1]
    rows = {}
    if cb - 1 < top or bottom < ct:
        return rows
    last = min(bottom, cb - 1)

    class Side:
        pass

    def start(sd, k, steps):
        i, j = sd.edges[k]
        dy = D[j][1] - D[i][1]
        sd.dx = tdiv((D[j][0] - D[i][0]) * one, dy)
        sd.du = tdiv((S[j][0] - S[i][0]) * one, dy + e)
        sd.dv = tdiv((S[j][1] - S[i][1]) * one, dy + e)
        sd.x = D[i][0] * one + half + steps * sd.dx
        sd.u = S[i][0] * one + half + steps * sd.du
        sd.v = S[i][1] * one + half + steps * sd.dv
        sd.next = k + 1

    sides = []
    for edges in (left, right):
        sd = Side()
        sd.edges = edges
        sd.next = 0
        sides.append(sd)
    if top >= ct:
        first = top
    else:
        first = ct
        for sd in sides:
            k = len(sd.edges) - 1
            for i in range(len(sd.edges) - 1):
                a, b = sd.edges[i]
                if D[a][1] <= ct - 1 < D[b][1]:
                    k = i
                    break
            start(sd, k, ct - 1 - D[sd.edges[k][0]][1])
    for y in range(first, last + 1):
        for sd in sides:
            if sd.next < len(sd.edges) and D[sd.edges[sd.next][0]][1] == y:
                start(sd, sd.next, 0)
            else:
                sd.x += sd.dx
                sd.u += sd.du
                sd.v += sd.dv
        L, R = sides
        xl, xr = L.x >> 20, R.x >> 20
        if xr == xl:
            su = sv = 0
        else:
            su = tdiv(((R.u >> 20) - (L.u >> 20)) * one, xr - xl + e)
            sv = tdiv(((R.v >> 20) - (L.v >> 20)) * one, xr - xl + e)
        CL, CR = cl * one + half, cr * one - half
        if L.x > CR or R.x < CL:
            continue
        U = V = 0
        s = xl
        if L.x < CL:
            k = (CL - L.x) >> 20
            U, V = k * su, k * sv
            s = cl
        end = cr - 1 if R.x > CR else xr
        if s > end:
            continue
        texels = []
        for x in range(s, end + 1):
            texels.append(((L.u >> 20) + (U >> 20), (L.v >> 20) + (V >> 20)))
            U += su
            V += sv
        rows[y] = (s, texels)
    return rows


def cos_table():
    return [int(math.cos(i * math.pi / 256) * 65536) for i in range(512)]


def muldiv(a, b, c):
    p = a * b
    q = (abs(p) + abs(c) // 2) // abs(c)
    return q if (p >= 0) == (c > 0) else -q


def rotate_zoom(rect, x, y, angle, zoom, anchor):
    cos = cos_table()
    l, t, r, b = rect
    w, h = r - l, b - t
    zw, zh = muldiv(w, zoom, 65536), muldiv(h, zoom, 65536)
    px, py = [(x, y), (x + zw, y), (x, y + zh), (x + zw, y + zh), (x + (zw >> 1), y + (zh >> 1))][anchor]
    c, s = cos[angle & 511], cos[(angle - 128) & 511]
    dst = []
    for cx, cy in [(x, y), (x + zw, y), (x + zw, y + zh), (x, y + zh)]:
        dx, dy = cx - px, cy - py
        dst.append((px + ((dx * c - dy * s) >> 16), py + ((dx * s + dy * c) >> 16)))
    src = [(l, t), (r - 1, t), (r - 1, b - 1), (l, b - 1)]
    return src, dst


def show(name, rows):
    print('// ' + name)
    for y in sorted(rows):
        s, texels = rows[y]
        print('{%d, %d, "%s"},' % (y, s, ' '.join('%d%d' % t for t in texels)))


if __name__ == '__main__':
    S = [(0, 0), (9, 0), (9, 5), (0, 5)]
    D = [(20, 10), (30, 10), (30, 16), (20, 16)]
    plane = (0, 0, 64, 48)
    show('10x6 onto 11x7, no extra step', walk(S, D, plane, 0))
    show('10x6 onto 11x7, extra step', walk(S, D, plane, 1))
    D2 = [(20, 10), (30, 10), (31, 16), (21, 16)]
    show('slanted, uncut', walk(S, D2, plane, 0))
    show('slanted, clip left 23', walk(S, D2, (23, 0, 64, 48), 0))
    src, dst = rotate_zoom((0, 0, 5, 3), 10, 10, 40, 0x10000, 4)
    print('// corners', dst)
    show('5x3 at angle 40, zoom 1, anchor 4', walk(src, dst, plane, 0))
    src, dst = rotate_zoom((2, 1, 6, 5), 10, 10, 300, 0x18000, 4)
    print('// corners', dst)
    show('rect (2,1)-(6,5) at angle 300, zoom 1.5, anchor 4, clip (9, 9, 64, 48)', walk(src, dst, (9, 9, 64, 48), 0))
