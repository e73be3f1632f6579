#!/usr/bin/env python3
"""An RTF document of at least a given size, in the style a word processor writes one:
font and colour tables, styles, formatted paragraphs, tables, \\u escapes and a few
pictures with their hex data on one line. The same bytes every time.

Usage: bench/wordprocessor_document.py MEGABYTES OUTPUT
"""
import random
import sys

if len(sys.argv) != 3:
    sys.exit(__doc__.strip())
size, path = int(sys.argv[1]) * 1000 * 1000, sys.argv[2]
rng = random.Random(13)
words = ("the of and to in is that for it as was with be by on not he this are or his from "
         "at which but have an they you were her she there been one all we their its if has "
         "will would more when who so them no some time can other than only new document "
         "paragraph archive support pipeline r\\'e9sum\\'e9 na\\'efve caf\\'e9 \\u8364? "
         "\\u26085?\\u26412? \\u8220?quoted\\u8221? \\u-10179?\\u-8704? \\'93smart\\'94").split()
head = (r"{\rtf1\ansi\ansicpg1252\deff0\deflang1036"
        r"{\fonttbl{\f0\froman\fcharset0\fprq2 Times New Roman;}{\f1\fswiss\fcharset0\fprq2 Arial;}"
        r"{\f2\fmodern\fcharset0\fprq1 Courier New;}{\f3\froman\fcharset2\fprq2 Symbol;}}"
        r"{\colortbl;\red0\green0\blue0;\red192\green0\blue0;\red0\green96\blue160;\red230\green230\blue230;}"
        r"{\stylesheet{\s0\ql\sa120\f0\fs24 Normal;}{\s1\sb240\sa120\b\f1\fs32 heading 1;}}"
        r"{\info{\title Generated}{\author bench}}"
        r"\paperw11906\paperh16838\margl1417\margr1417\viewkind4\uc1" "\n")
picture = (r"{\*\shppict{\pict\pngblip\picw64\pich64\picwgoal960\pichgoal960 "
           + "89504e470d0a1a0a" + "".join(rng.choice("0123456789abcdef") for _ in range(4000))
           + r"}}{\nonshppict{\pict\wmetafile8\picw64\pich64 0100090000}}" "\n")
def sentence():
    out = []
    for _ in range(rng.randint(8, 20)):
        w = rng.choice(words)
        r = rng.random()
        if r < 0.06: w = r"{\b " + w + "}"
        elif r < 0.10: w = r"{\i " + w + "}"
        elif r < 0.12: w = r"{\cf2\ul " + w + "}"
        out.append(w)
    return " ".join(out).capitalize() + ". "
def paragraph():
    return (r"\pard\plain\s0\qj\fi360\sa120\sl276\slmult1\f0\fs24 "
            + "".join(sentence() for _ in range(rng.randint(2, 6))) + r"\par" "\n")
def heading(n):
    return r"\pard\plain\s1\sb240\sa120\keepn\b\f1\fs32\cf3 Section %d\par" "\n" % n
def table():
    rows = []
    for r in range(rng.randint(2, 5)):
        row = r"\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw10\clcbpat4\cellx3000\cellx6000\cellx9000" "\n"
        for c in range(3):
            row += r"\pard\intbl\ql\f2\fs20 " + " ".join(rng.choice(words) for _ in range(3)) + r"\cell "
        rows.append(row + r"\row" "\n")
    return "".join(rows) + r"\pard" "\n"
with open(path, "w", encoding="latin-1") as f:
    f.write(head)
    written, n = len(head), 0
    while written < size:
        n += 1
        block = heading(n) + "".join(paragraph() for _ in range(rng.randint(5, 15)))
        if n % 3 == 0: block += table()
        if n % 50 == 0: block += picture
        f.write(block)
        written += len(block)
    f.write("}")
