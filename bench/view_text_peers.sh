#!/usr/bin/env bash
# rtfstrip --view-text against the word processors and converters that people use to get the
# text out of an RTF document, on generated word-processor-style documents of about 20 MB
# and 200 MB (font and colour tables, styles, formatted paragraphs, tables, \u escapes and
# a few pictures with their hex data on one line). Prints a table of wall time and peak
# memory; never a pass or a fail.
#
# Usage: bench/view_text_peers.sh [SIZE_MB...]   (default: 20 200)
#        bench/view_text_peers.sh --generate SIZE_MB PATH   (only writes such a document)
# Environment: BENCH_TIMEOUT (seconds a run may take, default 300), BENCH_DIR (where the
# documents and outputs go, default a fresh temporary folder), RTFSTRIP (the binary; default
# the release build, which this script builds), BASELINE_RTFSTRIP (an earlier rtfstrip to
# show beside it, such as one built from an older commit), BENCH_MEMORY_MB (the memory a
# peer may take, default 6144, so that a converter that grows with its input fails alone
# rather than bring the machine down).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
generate_only=""
if [ "${1:-}" = --generate ]; then
  generate_only=1
  case $3 in
  /*) set -- "$2" "$3" ;;
  *) set -- "$2" "$OLDPWD/$3" ;;
  esac
fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(20 200)
timeout_seconds=${BENCH_TIMEOUT:-300}
memory_mb=${BENCH_MEMORY_MB:-6144}
if [ -z "$generate_only" ]; then
  work=${BENCH_DIR:-$(mktemp -d)}
  mkdir -p "$work"
fi

# The peers come from Debian; what is missing is installed (as root) or left out of the table.
declare -A package_of=([abiword]=abiword [soffice]=libreoffice-writer-nogui [unrtf]=unrtf
  [catdoc]=catdoc [pandoc]=pandoc)
missing=()
for program in "${!package_of[@]}"; do
  command -v "$program" >/dev/null || missing+=("${package_of[$program]}")
done
if [ ${#missing[@]} -gt 0 ] && [ "$(id -u)" = 0 ] && [ -z "$generate_only" ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}" >&2 || echo "bench: could not install ${missing[*]}" >&2
fi

if [ -z "$generate_only" ]; then
  if [ -z "${RTFSTRIP:-}" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target rtfstrip >/dev/null
    RTFSTRIP=build/release/tools/rtfstrip/rtfstrip
  fi
  RTFSTRIP=$(realpath "$RTFSTRIP")
  # The peers write beside their input or into the current folder (unrtf its pictures).
  cd "$work"
fi

# A document of at least SIZE megabytes, the same every time.
generate() {
  python3 - "$1" "$2" <<'EOF'
import random, sys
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
EOF
}

if [ -n "$generate_only" ]; then
  generate "$1" "$2"
  exit 0
fi

# "seconds peak-MB" of one run, or "timeout", or "failed". A command that starts with
# "bounded" runs under the memory bound: pandoc's runtime takes it as its heap size (it
# reserves far more address space than it uses), the others as their address space.
measure_once() {
  local stats=$work/time.txt
  if [ "$1" = bounded ]; then
    shift
    if [ "$1" = pandoc ]; then
      set -- "$1" +RTS "-M${memory_mb}m" -RTS "${@:2}"
    else
      set -- prlimit --as=$((memory_mb * 1048576)) "$@"
    fi
  fi
  if timeout "$timeout_seconds" /usr/bin/time -f "%e %M" -o "$stats" "$@" >/dev/null 2>"$work/err.txt"; then
    awk '{ printf "%.2f %.1f\n", $1, $2 / 1024 }' "$stats"
  elif [ $? = 124 ]; then
    echo "timeout"
  else
    echo "failed"
  fi
}


# The best of three runs for a program that takes under ten seconds, else the one run.
measure() {
  local best result
  best=$(measure_once "$@")
  case $best in timeout | failed) echo "$best"; return ;; esac
  if awk -v s="${best%% *}" 'BEGIN { exit !(s < 10) }'; then
    for _ in 1 2; do
      result=$(measure_once "$@")
      awk -v a="${result%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }' && best=$result
    done
  fi
  echo "$best"
}

printf "| Program | Document | Time (s) | Peak memory (MB) | Beyond the file (MB) | Time against rtfstrip --view-text |\n"
printf "|---|---|---|---|---|---|\n"
for size in "${sizes[@]}"; do
  document=$work/document-$size.rtf
  [ -s "$document" ] || generate "$size" "$document"
  file_mb=$(awk -v b="$(stat -c %s "$document")" 'BEGIN { printf "%.1f", b / 1048576 }')
  cat "$document" >/dev/null # in the page cache for every run
  own=""
  run() {
    local name=$1
    shift
    local result
    result=$(measure "$@")
    if [ "$result" = timeout ] || [ "$result" = failed ]; then
      printf "| %s | %s MB | %s | | | |\n" "$name" "$size" \
        "$result (bounds: ${timeout_seconds} s, ${memory_mb} MB)"
      return
    fi
    read -r seconds peak <<<"$result"
    [ -n "$own" ] || own=$seconds
    printf "| %s | %s MB | %s | %.0f | %.1f | %s |\n" "$name" "$size" "$seconds" "$peak" \
      "$(awk -v p="$peak" -v f="$file_mb" 'BEGIN { print p - f }')" \
      "$(awk -v a="$seconds" -v b="$own" 'BEGIN { if (b > 0) printf "%.0fx", a / b; else print "-" }')"
  }
  run "rtfstrip --view-text" "$RTFSTRIP" --view-text "$document"
  run "rtfstrip --view-text --utf8" "$RTFSTRIP" --view-text --utf8 "$document"
  run "rtfstrip --view" "$RTFSTRIP" --view "$document"
  [ -z "${BASELINE_RTFSTRIP:-}" ] ||
    run "earlier rtfstrip --view-text" "$BASELINE_RTFSTRIP" --view-text "$document"
  out=$work/out-$size
  mkdir -p "$out"
  command -v abiword >/dev/null &&
    run "abiword --to=txt" bounded abiword --to=txt --to-name="$out/abiword.txt" "$document"
  command -v soffice >/dev/null &&
    run "soffice --convert-to txt" bounded soffice -env:UserInstallation=file://"$work"/lo-profile \
      --headless --convert-to txt:Text --outdir "$out" "$document"
  command -v unrtf >/dev/null && run "unrtf --text" bounded unrtf --text "$document"
  command -v catdoc >/dev/null && run "catdoc" bounded catdoc "$document"
  command -v pandoc >/dev/null && run "pandoc -f rtf -t plain" bounded pandoc -f rtf -t plain "$document"
  printf "| (the file itself) | %s MB | | %s | | |\n" "$size" "$file_mb"
done
