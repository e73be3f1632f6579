"""An RTF document written as a word processor writes one, of about a given size.

Font, colour and style tables, an information group, then formatted paragraphs
(each in its own group with its full paragraph and character properties, as an
office suite saves them), a table every so often, \\u escapes with their
fallbacks, and a few pictures whose hex data is one line. Seeded, so that each
run measures the same bytes.

Usage: wordprocessor_document.py MEGABYTES OUTPUT
"""

import random
import sys

HEADER = (
    "{\\rtf1\\ansi\\deff3\\adeflang1025\n"
    "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f1\\froman\\fprq2\\fcharset2 Symbol;}"
    "{\\f2\\fswiss\\fprq2\\fcharset0 Arial;}{\\f3\\froman\\fprq2\\fcharset0 Liberation Serif{\\*\\falt Times New Roman};}"
    "{\\f4\\fswiss\\fprq2\\fcharset0 Liberation Sans{\\*\\falt Arial};}{\\f5\\fnil\\fprq2\\fcharset0 Noto Sans CJK SC;}"
    "{\\f6\\fnil\\fprq2\\fcharset0 Lohit Devanagari;}{\\f7\\fmodern\\fprq1\\fcharset0 Liberation Mono;}}\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue128;\\red128\\green0\\blue0;\\red0\\green128\\blue0;"
    "\\red192\\green192\\blue192;\\red255\\green255\\blue0;}\n"
    "{\\stylesheet{\\s0\\snext0\\rtlch\\af6\\afs24\\alang1081 \\ltrch\\lang1036\\langfe2052\\hich\\af3"
    "\\loch\\widctlpar\\hyphpar0\\ltrpar\\cf0\\f3\\fs24\\lang1036\\kerning1\\dbch\\af5\\langfe2052 Normal;}\n"
    "{\\s1\\sbasedon15\\snext16\\ilvl0\\outlinelevel0\\sb240\\sa120\\keepn\\rtlch\\af6\\afs36\\ab "
    "\\ltrch\\hich\\af4\\loch\\f4\\fs36\\b Heading 1;}\n"
    "{\\s16\\sbasedon0\\snext16\\loch\\sl276\\slmult1\\sb0\\sa140 Text Body;}}\n"
    "{\\*\\generator Office Suite/7.4}{\\info{\\title Annual report}{\\author Records office}"
    "{\\creatim\\yr2024\\mo3\\dy14\\hr9\\min30}{\\revtim\\yr2024\\mo3\\dy14\\hr10\\min2}}"
    "\\deftab709\n\\hyphauto1\\viewscale100\\formshade\\paperh16838\\paperw11906\\margl1134"
    "\\margr1134\\margt1134\\margb1134\\sectd\\sbknone\\pgndec\\sftnnar\\saftnnrlc\\sectunlocked1"
    "\\pgwsxn11906\\pghsxn16838\\marglsxn1134\\margrsxn1134\\margtsxn1134\\margbsxn1134\\ftnbj"
    "\\ftnstart1\\ftnrstcont\\ftnnar\\aenddoc\\aftnrstcont\\aftnstart1\\aftnnrlc\n")

WORDS = ("the annual report of every region shows that the office kept its records in order "
         "while the committee reviewed each budget line and the archive received documents from "
         "all departments during the year").split()
# Words with letters beyond ASCII, as the suite writes them: \u with a fallback.
ACCENTED = ["r\\u233\\'e9sum\\u233\\'e9", "caf\\u233\\'e9", "\\u8364\\'80", "d\\u233\\'e9j\\u224\\'e0",
            "na\\u239\\'efve", "\\u26085?\\u26412?", "\\u1055?\\u1088?\\u1080?"]

PARAGRAPH = ("{\\pard\\plain \\s16\\sl276\\slmult1\\ql\\widctlpar\\hyphpar0\\ltrpar\\cf0\\kerning1"
             "\\dbch\\af5\\langfe2052\\dbch\\af6\\afs24\\alang1081\\loch\\f3\\hich\\af3\\fs24"
             "\\lang1036\\sb0\\sa140\\ltrpar")
RUN = "{{\\rtlch\\af6\\afs24\\alang1081{0} \\ltrch\\lang1036\\langfe2052\\hich\\af3\\loch\\f3\\fs24{1}\\lang1036 "
HEADING = ("{{\\pard\\plain \\s1\\ilvl0\\outlinelevel0\\sb240\\sa120\\keepn\\rtlch\\af6\\afs36\\ab "
           "\\ltrch\\hich\\af4\\loch\\f4\\fs36\\b\\ltrpar{{\\rtlch\\ab \\ltrch\\loch {0}}}\\par}}\n")


def sentence(rng, words):
    out = []
    for _ in range(words):
        out.append(rng.choice(ACCENTED) if rng.random() < 0.04 else rng.choice(WORDS))
    return " ".join(out)


def paragraph(rng):
    runs = []
    for _ in range(rng.randint(2, 5)):
        kind = rng.random()
        if kind < 0.15:
            style = ("\\ab", "\\b")
        elif kind < 0.25:
            style = ("\\ai", "\\i")
        elif kind < 0.32:
            style = ("", "\\cf2\\ul\\ulc0")
        else:
            style = ("", "")
        runs.append(RUN.format(*style) + sentence(rng, rng.randint(4, 14)) + " }")
    return PARAGRAPH + "".join(runs) + "\\par}\n"


def table(rng, rows, cells):
    out = []
    width = 9638 // cells
    for _ in range(rows):
        row = ["\\trowd\\trql\\trleft0\\ltrrow\\trpaddft3\\trpaddt55\\trpaddfl3\\trpaddl55"
               "\\trpaddfb3\\trpaddb55\\trpaddfr3\\trpaddr55"]
        for cell in range(cells):
            row.append(f"\\clbrdrt\\brdrs\\brdrw10\\brdrcf1\\clbrdrl\\brdrs\\brdrw10\\brdrcf1"
                       f"\\clbrdrb\\brdrs\\brdrw10\\brdrcf1\\clbrdrr\\brdrs\\brdrw10\\brdrcf1"
                       f"\\clpadfl3\\clpadl55\\clpadft3\\clpadt55\\cellx{width * (cell + 1)}")
        for _ in range(cells):
            row.append("\\pard\\plain \\s20\\intbl\\widctlpar\\hyphpar0\\ltrpar\\cf0\\kerning1"
                       "\\loch\\f3\\fs24\\lang1036\\ql\\ltrpar{\\rtlch \\ltrch\\loch "
                       + sentence(rng, rng.randint(1, 4)) + "}\\cell")
        row.append("\\row\n")
        out.append("".join(row))
    return "\\pard\\plain " + "".join(out)


def picture(rng, data_bytes):
    # PNG-like data, all on one line as some writers put it.
    data = bytes(rng.getrandbits(8) for _ in range(data_bytes)).hex()
    return ("{\\pard\\plain \\s16\\qc\\ltrpar{\\*\\shppict{\\pict\\picscalex100\\picscaley100"
            "\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw4000\\pich3000\\picwgoal2268"
            f"\\pichgoal1701\\pngblip {data}}}}}\\par}}\n")


# Beyond this size the body repeats, as a long report's chapters repeat a pattern.
LARGEST_BODY = 20_000_000


def document(megabytes, seed=2024):
    target = int(megabytes * 1_000_000)
    body = _body(min(target, LARGEST_BODY) - len(HEADER), random.Random(seed))
    repeats = max(1, round(target / (len(body) + len(HEADER))))
    return (HEADER + body * repeats + "}\n").encode("ascii")


def _body(target, rng):
    parts = []
    size = 0
    # A few pictures, spread through the document.
    pictures = {int(target * share) for share in (0.1, 0.45, 0.8)}
    picture_bytes = max(1000, target // 400)
    next_picture = sorted(pictures)
    count = 0
    while size < target:
        count += 1
        if next_picture and size >= next_picture[0]:
            next_picture.pop(0)
            part = picture(rng, picture_bytes)
        elif count % 60 == 0:
            part = HEADING.format("Chapter " + str(count // 60))
        elif count % 45 == 0:
            part = table(rng, rng.randint(2, 6), rng.randint(2, 4))
        else:
            part = paragraph(rng)
        parts.append(part)
        size += len(part)
    return "".join(parts)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    data = document(float(sys.argv[1]))
    with open(sys.argv[2], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
