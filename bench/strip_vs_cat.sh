#!/usr/bin/env bash
# rtfstrip against cat on 512 MiB of word-processor-style RTF and of plain text, both in the
# page cache, output to /dev/null: the median wall time of several runs and the peak memory of
# each (/usr/bin/time's maximum resident size), printed as a table with the time ratios and
# their goals; then rtfstrip --view-text against its peers on 20 MB and 200 MB documents
# (bench/view_text_peers.sh). Prints figures; never a pass or a fail.
#
# Usage: bench/strip_vs_cat.sh [RUNS]   (default 5)
# Environment: BENCH_DIR (where the documents go, kept for the next run; default a fresh
# temporary folder), RTFSTRIP (the binary; default the release build, which this script
# builds), BENCH_PEERS=0 to leave out the peers' table.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
runs=${1:-5}
work=${BENCH_DIR:-$(mktemp -d)}
mkdir -p "$work"

if [ -z "${RTFSTRIP:-}" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target rtfstrip >/dev/null
  RTFSTRIP=build/release/tools/rtfstrip/rtfstrip
fi

bytes=$((512 << 20))
plain=$work/plain-512MiB.txt
rtf=$work/document-512MiB.rtf
if [ ! -s "$plain" ]; then
  yes "Plain text with no markup at all, the way a log or a note is written down." |
    head -c "$bytes" >"$plain"
fi
if [ ! -s "$rtf" ]; then
  # The peers' document generator, cut to the size (its last group stays open).
  bench/view_text_peers.sh --generate $(((bytes + 999999) / 1000000)) "$rtf"
  truncate -s "$bytes" "$rtf"
fi

# "seconds peak-MB": the median wall time of the runs, and the largest peak memory.
measure() {
  local times=() peak=0 memory=$work/memory.txt start end
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$memory" "$@" >/dev/null
    end=$(date +%s%N)
    times+=("$((end - start))")
    peak=$(awk -v a="$peak" -v b="$(cat "$memory")" 'BEGIN { print (b > a ? b : a) }')
  done
  printf "%s\n" "${times[@]}" | sort -n |
    awk -v peak="$peak" '{ t[NR] = $1 } END { printf "%.3f %.1f\n", t[int((NR + 1) / 2)] / 1e9, peak / 1024 }'
}

printf "| Input (512 MiB, page cache) | cat (s) | rtfstrip (s) | cat / rtfstrip | goal | cat peak (MB) | rtfstrip peak (MB) |\n"
printf "|---|---|---|---|---|---|---|\n"
for input in "realistic RTF:$rtf:0.16" "plain text:$plain:0.35"; do
  IFS=: read -r name file goal <<<"$input"
  cat "$file" >/dev/null # in the page cache for every run
  read -r cat_seconds cat_peak <<<"$(measure cat "$file")"
  read -r strip_seconds strip_peak <<<"$(measure "$RTFSTRIP" "$file")"
  printf "| %s | %s | %s | %s | >= %s | %s | %s |\n" "$name" "$cat_seconds" "$strip_seconds" \
    "$(awk -v a="$cat_seconds" -v b="$strip_seconds" 'BEGIN { printf "%.2f", a / b }')" "$goal" \
    "$cat_peak" "$strip_peak"
done
printf "(median of %s runs each; peak memory goal for rtfstrip: under 64 MB)\n\n" "$runs"

if [ "${BENCH_PEERS:-1}" != 0 ]; then
  RTFSTRIP=$RTFSTRIP BENCH_DIR=$work bench/view_text_peers.sh 20 200
fi
