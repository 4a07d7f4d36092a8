# Sourced by the bench scripts: write_generated_document FILE writes the
# generated document of about QUILLON_BENCH_MB megabytes (100 by default) that
# bench/generated_document.h also builds: twitter, citm_catalog and canada from
# the corpus, repeated inside one array. Needs $corpus (the bench corpus folder).
write_generated_document() {
  target=$(( ${QUILLON_BENCH_MB:-100} * 1000000 ))
  printf '[' > "$1"
  first=1
  while [ "$(stat -c %s "$1")" -lt "$target" ]; do
    for part in twitter.json citm_catalog.json canada.json; do
      [ $first -eq 1 ] || printf ',\n' >> "$1"
      first=0
      cat "$corpus/$part" >> "$1"
    done
  done
  printf ']' >> "$1"
}
