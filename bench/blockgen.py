#!/usr/bin/env python3
"""Writes a block-heavy DXF drawing for the benchmark: a few thousand block
definitions nested three deep, a million references and a few arrays, all
inside 0..2000 x 0..1200 drawing units (8000 x 4800 pixels at multiplier 4).
Deterministic: the same arguments give the same bytes.
Usage: blockgen.py OUTPUT.dxf [REFERENCES]"""
import random, sys

out = sys.argv[1]
references = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
rnd = random.Random(7)
LEAVES, MIDDLES, TOPS = 2000, 800, 200

def f(x):
    return repr(round(x, 6))

def leaf(w, name):
    w(f"0\nBLOCK\n8\n0\n2\n{name}\n70\n0\n10\n0.0\n20\n0.0\n")
    for _ in range(2):
        w(f"0\nLINE\n8\n0\n10\n{f(rnd.uniform(-2, 2))}\n20\n{f(rnd.uniform(-2, 2))}\n"
          f"11\n{f(rnd.uniform(-2, 2))}\n21\n{f(rnd.uniform(-2, 2))}\n")
    w(f"0\nCIRCLE\n8\n0\n10\n{f(rnd.uniform(-1, 1))}\n20\n{f(rnd.uniform(-1, 1))}\n40\n{f(rnd.uniform(0.2, 1.5))}\n")
    w(f"0\nARC\n8\n0\n10\n0.0\n20\n0.0\n40\n{f(rnd.uniform(0.5, 2))}\n50\n{f(rnd.uniform(0, 180))}\n51\n{f(rnd.uniform(180, 360))}\n")
    w("0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n")
    for _ in range(4):
        w(f"10\n{f(rnd.uniform(-2, 2))}\n20\n{f(rnd.uniform(-2, 2))}\n")
    w("0\nENDBLK\n8\n0\n")

def insert(w, name, x, y, extra=""):
    w(f"0\nINSERT\n8\n0\n2\n{name}\n10\n{f(x)}\n20\n{f(y)}\n41\n{f(rnd.uniform(0.5, 2))}\n42\n"
      f"{f(rnd.choice((-1, 1)) * rnd.uniform(0.5, 2))}\n50\n{f(rnd.uniform(0, 360))}\n{extra}")

with open(out, "w") as fh:
    w = fh.write
    w("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n")
    w("0\nSECTION\n2\nBLOCKS\n")
    for i in range(LEAVES):
        leaf(w, f"L{i}")
    for i in range(MIDDLES):  # three leaves and a line
        w(f"0\nBLOCK\n8\n0\n2\nM{i}\n70\n0\n10\n0.0\n20\n0.0\n")
        for _ in range(3):
            insert(w, f"L{rnd.randrange(LEAVES)}", rnd.uniform(-4, 4), rnd.uniform(-4, 4))
        w("0\nLINE\n8\n0\n10\n-4.0\n20\n-4.0\n11\n4.0\n21\n4.0\n0\nENDBLK\n8\n0\n")
    for i in range(TOPS):  # four middles
        w(f"0\nBLOCK\n8\n0\n2\nT{i}\n70\n0\n10\n0.0\n20\n0.0\n")
        for _ in range(4):
            insert(w, f"M{rnd.randrange(MIDDLES)}", rnd.uniform(-8, 8), rnd.uniform(-8, 8))
        w("0\nENDBLK\n8\n0\n")
    w("0\nENDSEC\n0\nSECTION\n2\nENTITIES\n")
    # Entities drawn per reference: a leaf's five; a middle's three leaves and a line; a top's four middles.
    drawn = {"L": 5, "M": 16, "T": 64}
    total = 0
    for _ in range(references):
        r = rnd.random()
        name = f"L{rnd.randrange(LEAVES)}" if r < 0.7 else f"M{rnd.randrange(MIDDLES)}" if r < 0.95 else f"T{rnd.randrange(TOPS)}"
        insert(w, name, rnd.uniform(20, 1980), rnd.uniform(20, 1180))
        total += drawn[name[0]]
    for _ in range(5):  # arrays of 20 x 20
        insert(w, f"L{rnd.randrange(LEAVES)}", rnd.uniform(100, 1500), rnd.uniform(100, 800),
               "70\n20\n71\n20\n44\n10.0\n45\n10.0\n")
        total += 400 * drawn["L"]
    w("0\nENDSEC\n0\nEOF\n")
print(total)
