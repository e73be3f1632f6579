#!/usr/bin/env bash
# The program against the word processors and converters that people use to get the text
# out of an RTF document, on generated word-processor-style documents of about 20 MB and
# 200 MB (bench/wordprocessor_document.py): the whole click in the real window (Xvfb and
# openbox, through bench/window_click.py: from the Enter that confirms the dialog to the
# window's next answer), rtfstrip --view-text and --view, and the peers turning the same
# file into text. Prints a table of wall time and peak memory, each time also as a ratio to
# the click's and to rtfstrip --view-text's; never a pass or a fail.
#
# Usage: bench/view_text_peers.sh [SIZE_MB...]   (default: 20 200)
#        bench/view_text_peers.sh --generate SIZE_MB PATH   (only writes such a document)
# Environment: BENCH_TIMEOUT (seconds a run may take, default 300), BENCH_DIR (where the
# documents and outputs go, default a fresh temporary folder), RTFSTRIP (the binary; default
# the release build, which this script builds with the window's program), BASELINE_RTFSTRIP
# (an earlier rtfstrip to show beside it, such as one built from an older commit),
# BENCH_MEMORY_MB (the memory a peer may take, default 6144, so that a converter that grows
# with its input fails alone rather than bring the machine down).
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

root=$(pwd)
if [ -z "$generate_only" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target rtfstrip rtfprism >/dev/null
  RTFSTRIP=$(realpath "${RTFSTRIP:-build/release/tools/rtfstrip/rtfstrip}")
  # The peers write beside their input or into the current folder (unrtf its pictures).
  cd "$work"
fi

# A document of at least SIZE megabytes, the same every time.
generate() {
  python3 "$root/bench/wordprocessor_document.py" "$1" "$2"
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

printf "| Program | Document | Time (s) | Peak memory (MB) | Beyond the file (MB) | Time against the click | Time against rtfstrip --view-text |\n"
printf "|---|---|---|---|---|---|---|\n"
for size in "${sizes[@]}"; do
  document=$work/document-$size.rtf
  [ -s "$document" ] || generate "$size" "$document"
  file_mb=$(awk -v b="$(stat -c %s "$document")" 'BEGIN { printf "%.1f", b / 1048576 }')
  cat "$document" >/dev/null # in the page cache for every run
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1fx", a / b; else print "-" }'; }
  row() { # NAME SECONDS PEAK
    printf "| %s | %s MB | %s | %.0f | %.1f | %s | %s |\n" "$1" "$size" "$2" "$3" \
      "$(awk -v p="$3" -v f="$file_mb" 'BEGIN { print p - f }')" "$(ratio "$2" "$click")" \
      "$(ratio "$2" "$own")"
  }
  # The window's program, started afresh, its peak read when the window answers.
  read -r click click_peak outcome < <(python3 "$root/bench/window_click.py" --plain \
    --build "$root/build/release" --timeout "$timeout_seconds" "$document")
  own=""
  run() {
    local name=$1
    shift
    local result
    result=$(measure "$@")
    if [ "$result" = timeout ] || [ "$result" = failed ]; then
      printf "| %s | %s MB | %s | | | | |\n" "$name" "$size" \
        "$result (bounds: ${timeout_seconds} s, ${memory_mb} MB)"
      return
    fi
    read -r seconds peak <<<"$result"
    [ -n "$own" ] || own=$seconds
    row "$name" "$seconds" "$peak"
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
  row "rtfprism, the click in the window ($outcome)" "$click" "$click_peak"
  printf "| (the file itself) | %s MB | | %s | | | |\n" "$size" "$file_mb"
done
