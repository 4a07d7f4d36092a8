#!/bin/sh
# The document core side by side with simdjson, jq and node on the benchmark
# corpus and a generated document, printing ratios.
# Usage: bench/compare.sh [BUILD_DIR]   (default: build; needs quillon-cli and
# libquillon_core.a built in Release, and libsimdjson-dev for the parse line)
# QUILLON_BENCH_MB sets the generated document's size (100 by default).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
cli=$build/cli/quillon-cli
lib=$build/core/libquillon_core.a
corpus=$here/../../shared/corpus/bench
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

. "$here/generated_document.sh"
big=$tmp/big.json
write_generated_document "$big"

# Times are CPU seconds (user + system) rather than wall time: the development
# machine is shared, and CPU time is what a busy machine leaves comparable.
# run_cpu counts the command's own process only (start-up included), as the
# kernel accounts it: a shell loop around it would add the shell's fork to
# every run, milliseconds that weigh on a command of a few milliseconds. A
# short command is timed over $runs runs and the figure divided.
cat > "$tmp/run_cpu.c" <<'C'
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
extern char** environ;
int main(int argc, char** argv) {
  if (argc < 3) return 2;
  int runs = atoi(argv[1]);
  posix_spawn_file_actions_t out;
  posix_spawn_file_actions_init(&out);
  posix_spawn_file_actions_addopen(&out, 1, "/dev/null", O_WRONLY, 0);
  double total = 0;
  for (int i = 0; i < runs; ++i) {
    pid_t pid;
    int status;
    struct rusage usage;
    if (posix_spawnp(&pid, argv[2], &out, NULL, argv + 2, environ) != 0) return 1;
    if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    total += (double)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
             (double)(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  }
  printf("%.5f\n", total / runs);
  return 0;
}
C
cc -O2 "$tmp/run_cpu.c" -o "$tmp/run_cpu"
runs=1
best() {  # best of three CPU times in seconds of "$@" (one run's), output discarded
  b=""
  for i in 1 2 3; do
    t=$("$tmp/run_cpu" "$runs" "$@")
    if [ -z "$b" ] || [ "$(echo "$t < $b" | bc)" -eq 1 ]; then b=$t; fi
  done
  echo "$b"
}
ratio() { echo "scale=2; $1 / $2" | bc; }
mb() { echo "scale=1; $(stat -c %s "$1") / 1000000" | bc; }

# In-process parse times: our parser and simdjson's DOM parser on the same bytes,
# best of several (see best_of). simdjson reuses its parser's buffers between
# runs; our repeated parses reuse the memory the previous Document released (as
# a re-parse after an edit does in the window).
cat > "$tmp/parse_compare.cpp" <<'CPP'
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include "core/document/parse.h"
#ifdef WITH_SIMDJSON
#include <simdjson.h>
#endif
// Best of five, or of as many as fit in about a second for small files,
// whose times a busy machine disturbs most.
template <class F> double best_of(F f) {
  double best = 1e9, spent = 0;
  for (int i = 0; i < 5 || (spent < 1.0 && i < 200); ++i) {
    timespec a, b;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
    f();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
    const double t = static_cast<double>(b.tv_sec - a.tv_sec) + static_cast<double>(b.tv_nsec - a.tv_nsec) * 1e-9;
    best = std::min(best, t);
    spent += t;
  }
  return best;
}
int main(int, char** argv) {
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream ss; ss << in.rdbuf();
  std::string text = ss.str();
  std::size_t doc_bytes = 0;
  double q = best_of([&] { auto d = quillon::parse_json(text); doc_bytes = d.ok() ? d.value().memory_bytes() : 0; });
  std::printf("%.6f %zu", q, doc_bytes);
#ifdef WITH_SIMDJSON
  simdjson::dom::parser parser;
  simdjson::padded_string padded(text);
  double s = best_of([&] { auto r = parser.parse(padded); (void)r.error(); });
  std::printf(" %.6f", s);
#endif
  std::printf("\n");
}
CPP
simd=""
if [ -f /usr/include/simdjson.h ]; then simd="-DWITH_SIMDJSON -lsimdjson"; fi
# shellcheck disable=SC2086
c++ -std=c++20 -O2 -I"$here/.." "$tmp/parse_compare.cpp" "$lib" $simd -o "$tmp/parse_compare"

cat > "$tmp/node_format.js" <<'JS'
const fs = require('fs');
const text = fs.readFileSync(process.argv[2], 'utf8');
let best = Infinity;
for (let i = 0; i < 3; i++) {
  const s = process.cpuUsage();
  JSON.stringify(JSON.parse(text), null, 2);
  const d = process.cpuUsage(s);
  best = Math.min(best, (d.user + d.system) / 1e6);
}
console.log(best.toFixed(4));
JS

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), load $(cut -d' ' -f1-3 /proc/loadavg); times in CPU seconds"
for f in "$corpus/twitter.json" "$corpus/citm_catalog.json" "$corpus/canada.json" "$big"; do
  name=$(basename "$f")
  set -- $("$tmp/parse_compare" "$f")
  if [ $# -ge 3 ]; then
    echo "parse $name ($(mb "$f") MB): quillon ${1}s, simdjson DOM ${3}s, throughput ratio $(ratio "$3" "$1") (target >= 0.33)"
  else
    echo "parse $name ($(mb "$f") MB): quillon ${1}s (simdjson not installed: apt install libsimdjson-dev)"
  fi
done

for f in "$corpus/citm_catalog.json" "$big"; do
  name=$(basename "$f")
  if [ "$f" = "$big" ]; then runs=1; else runs=20; fi
  q=$(best "$cli" format "$f")
  j=$(best jq . "$f")
  echo "format $name ($(mb "$f") MB): quillon-cli ${q}s, jq . ${j}s, speed-up $(ratio "$j" "$q") (target >= 20)"
done
runs=1
q=$(best "$cli" format "$big")
n=$(node "$tmp/node_format.js" "$big")
echo "format big.json: quillon-cli ${q}s, node JSON.parse+stringify(v,null,2) ${n}s in-process, speed-up $(ratio "$n" "$q") (target >= 5)"

set -- $("$tmp/parse_compare" "$big")
rss=$(/usr/bin/time -f %M "$cli" format "$big" 2>&1 >/dev/null | tail -1)
size=$(stat -c %s "$big")
echo "memory big.json ($(mb "$big") MB): Document $(echo "scale=1; $2 / 1000000" | bc) MB, ratio $(ratio "$2" "$size") (target <= 1.5); quillon-cli format peak RSS $(echo "scale=1; $rss / 1000" | bc) MB"
