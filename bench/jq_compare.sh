#!/bin/sh
# quillon-cli jq against the jq program on the same input, side by side.
# Usage: bench/jq_compare.sh [QUILLON_CLI] [FILE] [FILTER]
# Without FILE, builds a document of QUILLON_BENCH_MB megabytes (100 by
# default) from the benchmark corpus. Prints the best of three wall times and
# the ratio; the aim is quillon-cli at most 1.2 times jq's time.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/cli/quillon-cli}
file=${2:-}
filter=${3:-'.[] | select(type == "object")'}
corpus=$here/../../shared/corpus/bench
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if [ -z "$file" ]; then
  . "$here/generated_document.sh"
  file=$tmp/big.json
  write_generated_document "$file"
fi
best() {  # best of three wall times in seconds, for the command in "$@"
  b=""
  for i in 1 2 3; do
    s=$(date +%s.%N)
    "$@" > /dev/null
    e=$(date +%s.%N)
    t=$(echo "$e - $s" | bc)
    if [ -z "$b" ] || [ "$(echo "$t < $b" | bc)" -eq 1 ]; then b=$t; fi
  done
  echo "$b"
}
size=$(stat -c %s "$file")
q=$(best "$cli" jq "$filter" "$file")
j=$(best jq -c "$filter" "$file")
echo "input      $(echo "scale=1; $size / 1000000" | bc) MB, filter: $filter"
echo "quillon-cli jq  ${q}s"
echo "jq -c           ${j}s"
echo "ratio           $(echo "scale=2; $q / $j" | bc)"
