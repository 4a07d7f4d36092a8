#!/usr/bin/env python3
"""quillon-cli's manual page and its bash and zsh completions, written from
what `quillon-cli --help` prints, so that the three never tell different
stories: a command added to the command table appears in all of them at the
next build.

    cli_docs.py QUILLON_CLI man|bash|zsh [OUTPUT]  (standard output without OUTPUT)
"""

import re
import subprocess
import sys

# An option word: -c, --indent, --slurpfile (never the lone "-" of standard input).
OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z][\w-]*)")
# A parenthesised list of at least three plain lower-case words in a summary,
# e.g. "(typescript, php, python, ...)": the values of the command's first
# option that takes one.
VALUE_LIST = re.compile(r"\(([a-z0-9]+(?:, [a-z0-9]+){2,})\)")


class Command:
    def __init__(self, usage, summary):
        self.usage = usage
        self.summary = summary
        self.name = usage.split()[0]
        self.internal = summary.startswith("Internal:")
        # "schema validate --schema S | generate [DATA] | ..." has subcommands.
        self.subcommands = {}
        alternatives = usage[len(self.name):].split(" | ")
        if len(alternatives) > 1:
            for alternative in alternatives:
                words = alternative.split()
                if words:
                    self.subcommands[words[0]] = options_of(" ".join(words[1:]), "")
        self.options = options_of(usage, summary)


def options_of(usage, summary):
    """{option: [values]} for the options named in a usage text; an option that
    takes a value (an upper-case word or a|b|c after it) has its choices, when
    the usage or summary lists them, or None."""
    words = usage.split()
    options = {}
    listed = VALUE_LIST.search(summary)
    for i, word in enumerate(words):
        if not OPTION.fullmatch(word.strip("[]")):
            continue
        # The value sits in the option's own bracket group: "[--json] A" takes none.
        after = words[i + 1] if i + 1 < len(words) and not word.endswith("]") else ""
        if after.startswith("["):
            after = ""
        after = after.strip("[]")
        word = word.strip("[]")
        values = []
        if "|" in after and not after.startswith("-"):
            values = after.split("|")
        elif after[:1].isupper():
            values = None
            if listed:
                values = listed.group(1).split(", ")
                listed = None
        options[word] = values
    options.setdefault("--help", [])
    return options


def read_help(cli):
    text = subprocess.run([cli, "--help"], check=True, capture_output=True, text=True).stdout
    version = subprocess.run([cli, "--version"], check=True, capture_output=True, text=True).stdout.strip()
    intro, _, listing = text.partition("\nCommands:\n")
    commands = []
    pending = None
    for line in listing.splitlines():
        if not line.strip():
            continue
        if line.startswith("  ") and not line.startswith("   "):
            parts = re.split(r"\s{2,}", line.strip(), maxsplit=1)
            if len(parts) == 2:
                commands.append(Command(parts[0], parts[1]))
            else:
                pending = parts[0]
        elif pending:
            commands.append(Command(pending, line.strip()))
            pending = None
    if not commands:
        sys.exit("cli_docs: found no commands in quillon-cli --help")
    return version, intro.splitlines(), commands


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in ".'" else text


def manual(version, intro, commands):
    usage_line = intro[0].removeprefix("Usage: ")
    out = [
        '.\\" Written by cli_docs.py from quillon-cli --help; edit the command table, not this.',
        f'.TH QUILLON\\-CLI 1 "" "quillon-cli {roff(version)}" "User Commands"',
        ".SH NAME",
        "quillon\\-cli \\- format, repair, query and convert JSON on the command line",
        ".SH SYNOPSIS",
        ".B quillon\\-cli",
        roff(usage_line.removeprefix("quillon-cli ")),
        ".br",
        ".B quillon\\-cli",
        "\\-\\-help | \\-\\-version",
        ".SH DESCRIPTION",
        "The core of the Quillon JSON workspace without its window.",
    ]
    out += [roff(line) for line in intro[1:] if line.strip()]
    out += [".SH COMMANDS"]
    for c in commands:
        if not c.internal:
            out += [".TP", f".B {roff(c.usage)}", roff(c.summary)]
    out += [
        ".PP",
        "Each command also takes",
        ".BR \\-\\-help ,",
        "which prints its usage line and summary.",
        ".SH OPTIONS",
        ".TP",
        '.BR \\-h ", " \\-\\-help',
        "Print the list of commands and exit.",
        ".TP",
        ".B \\-\\-version",
        "Print the version and exit.",
        ".TP",
        '.BR \\-C ", " \\-\\-color\\-output',
        "Colour JSON output even when standard output is not a terminal.",
        ".TP",
        '.BR \\-M ", " \\-\\-monochrome\\-output',
        "Never colour JSON output.",
        ".PP",
        ".B \\-C",
        "and",
        ".B \\-M",
        "may come before the command or among its arguments.",
        ".SH ENVIRONMENT",
        ".TP",
        ".B NO_COLOR",
        "When set and not empty, JSON output on a terminal is not coloured (\\-C still colours it).",
        ".TP",
        ".B JQ_COLORS",
        "The colours of null, false, true, numbers, strings, arrays, objects and member names, as jq reads them.",
        ".SH EXIT STATUS",
        "0 on success, 1 on failure (the message is written to standard error), 2 on wrong usage;",
        "a command may give others, as its summary above says.",
        ".SH SEE ALSO",
        ".BR quillon (1),",
        ".BR jq (1)",
    ]
    return "\n".join(out) + "\n"


def shell_words(words):
    return " ".join(sorted(words))


def bash(version, intro, commands):
    public = [c for c in commands if not c.internal]
    out = [
        f"# bash completion for quillon-cli {version}; written by cli_docs.py from quillon-cli --help.",
        "_quillon_cli() {",
        '  local cur="${COMP_WORDS[COMP_CWORD]}" prev="${COMP_WORDS[COMP_CWORD-1]}"',
        "  COMPREPLY=()",
        "  if ((COMP_CWORD == 1)); then",
        f'    COMPREPLY=($(compgen -W "{shell_words([c.name for c in public] + ["--help", "--version"])}" -- "$cur"))',
        "    return",
        "  fi",
        '  local command="${COMP_WORDS[1]}" options="" values="" sub=""',
        '  case "$command" in',
    ]
    for c in public:
        out.append(f"    {c.name})")
        if c.subcommands:
            out += [
                "      if ((COMP_CWORD == 2)); then",
                f'        COMPREPLY=($(compgen -W "{shell_words(c.subcommands)}" -- "$cur"))',
                "        return",
                "      fi",
                '      sub="${COMP_WORDS[2]}"',
                '      case "$sub" in',
            ]
            for name, options in c.subcommands.items():
                out.append(f'        {name}) options="{shell_words(options)}" ;;')
            out.append("      esac")
            merged = {}
            for options in c.subcommands.values():
                merged.update(options)
            value_options = merged
        else:
            out.append(f'      options="{shell_words(c.options)}"')
            value_options = c.options
        cases = [(o, v) for o, v in value_options.items() if v is not None and v]
        takes = [o for o, v in value_options.items() if v is None]
        if cases or takes:
            out.append('      case "$prev" in')
            for option, values in cases:
                out.append(f'        {option}) COMPREPLY=($(compgen -W "{shell_words(values)}" -- "$cur")); return ;;')
            if takes:
                out.append(f"        {'|'.join(takes)}) return ;;")
            out.append("      esac")
        out.append("      ;;")
    out += [
        "    *) return ;;",
        "  esac",
        '  if [[ $cur == -* ]]; then',
        '    COMPREPLY=($(compgen -W "$options" -- "$cur"))',
        "  else",
        '    COMPREPLY=($(compgen -f -- "$cur"))',
        "  fi",
        "}",
        "complete -o filenames -o default -F _quillon_cli quillon-cli",
    ]
    return "\n".join(out) + "\n"


def zsh_text(text):
    return text.replace("\\", "\\\\").replace("'", "'\\''").replace(":", "\\:").replace("[", "\\[").replace("]", "\\]")


def zsh_option(option, values):
    if values is None:
        return f"'{option}=[ ]:value: '"
    if values:
        return f"'{option}=[ ]:value:({' '.join(values)})'"
    return f"'{option}[ ]'"


def zsh(version, intro, commands):
    public = [c for c in commands if not c.internal]
    out = [
        "#compdef quillon-cli",
        f"# zsh completion for quillon-cli {version}; written by cli_docs.py from quillon-cli --help.",
        "_quillon_cli() {",
        "  local -a commands",
        "  commands=(",
    ]
    for c in public:
        out.append(f"    '{c.name}:{zsh_text(c.summary)}'")
    out += [
        "  )",
        "  if (( CURRENT == 2 )); then",
        "    _describe -t commands 'quillon-cli command' commands",
        "    _arguments '--help[list the commands]' '--version[print the version]'",
        "    return",
        "  fi",
        "  local command=${words[2]}",
        "  shift words; (( CURRENT-- ))",
        "  case $command in",
    ]
    for c in public:
        if c.subcommands:
            out += [
                f"    {c.name})",
                "      if (( CURRENT == 2 )); then",
                f"        compadd -- {' '.join(c.subcommands)}",
                "        return",
                "      fi",
                "      shift words; (( CURRENT-- ))",
                "      case ${words[1]} in",
            ]
            for name, options in c.subcommands.items():
                specs = " ".join(zsh_option(o, v) for o, v in options.items())
                out.append(f"        {name}) _arguments {specs} '*:file:_files' ;;")
            out += ["      esac", "      ;;"]
        else:
            specs = " ".join(zsh_option(o, v) for o, v in c.options.items())
            out.append(f"    {c.name}) _arguments {specs} '*:file:_files' ;;")
    out += ["  esac", "}", '_quillon_cli "$@"']
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[2] not in ("man", "bash", "zsh"):
        sys.exit(__doc__)
    version, intro, commands = read_help(sys.argv[1])
    writer = {"man": manual, "bash": bash, "zsh": zsh}[sys.argv[2]]
    text = writer(version, intro, commands)
    if len(sys.argv) == 3:
        sys.stdout.write(text)
    else:
        with open(sys.argv[3], "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main()
