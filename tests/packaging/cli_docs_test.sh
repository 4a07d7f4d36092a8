#!/usr/bin/env bash
# quillon-cli's bash completion and manual page against the command list its
# --help prints: every command completes from its first letters and appears in
# the rendered page; option values and schema's tools complete too.
#   cli_docs_test.sh QUILLON_CLI DOCS_DIR   (DOCS_DIR holds quillon-cli.1 and quillon-cli.bash)
set -uo pipefail
cli=$1
docs=$2
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# The commands, from the listing under "Commands:" (internal ones are not offered).
mapfile -t commands < <("$cli" --help | sed -n '/^Commands:/,$p' | grep -E '^  [a-z]' | grep -v 'Internal:' | awk '{print $1}')
((${#commands[@]} > 10)) || fail "found only ${#commands[@]} commands in quillon-cli --help"

# shellcheck source=/dev/null
source "$docs/quillon-cli.bash"
complete_words() {  # the completions offered for the words given, the last being typed
  COMP_WORDS=(quillon-cli "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _quillon_cli
  printf '%s\n' "${COMPREPLY[@]}"
}

# grep reads every completion (no -q): one that stops at the first match can close the
# pipe while printf still writes, and pipefail then reports a found word as missing.
for command in "${commands[@]}"; do
  complete_words "${command:0:2}" | grep -x -- "$command" >/dev/null || fail "'quillon-cli ${command:0:2}<Tab>' does not offer $command"
done
complete_words --v | grep -x -- --version >/dev/null || fail "'--v<Tab>' does not offer --version"
[[ $(complete_words export --format y) == yaml ]] || fail "'export --format y<Tab>' does not give yaml"
[[ $(complete_words schema v) == validate ]] || fail "'schema v<Tab>' does not give validate"
complete_words schema validate --s | grep -x -- --schema >/dev/null || fail "'schema validate --s<Tab>' does not offer --schema"
complete_words types --l | grep -x -- --lang >/dev/null || fail "'types --l<Tab>' does not offer --lang"
complete_words types --lang ru | grep -x rust >/dev/null || fail "'types --lang ru<Tab>' does not offer rust"
[[ -z $(complete_words jq-w) ]] || fail "the internal jq-worker command is offered"

# The page renders without warnings and names every command.
page=$(MANWIDTH=100 man --warnings -l "$docs/quillon-cli.1" 2>"$docs/man-warnings.txt")
[[ -s $docs/man-warnings.txt ]] && fail "man reports: $(cat "$docs/man-warnings.txt")"
grep -q "quillon-cli $("$cli" --version)" <<<"$page" || fail "the page does not give the version"
for command in "${commands[@]}"; do
  grep -qE "^ +$command( |$)" <<<"$page" || fail "the manual page does not describe $command"
done

((failures == 0)) && echo "all passed: ${#commands[@]} commands complete and are in the manual page"
exit $((failures > 0))
