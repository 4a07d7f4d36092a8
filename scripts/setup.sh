#!/usr/bin/env bash
# Installs what building, running and testing Quillon needs on Debian 12:
# missing apt packages (with sudo when not root), then the interface's npm packages.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev
  libonig-dev libfyaml-dev libxml2-dev libpcre2-dev libssl-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsimdjson-dev
  nodejs npm
  xvfb xauth xdotool webkit2gtk-driver x11-utils
  bubblewrap xdg-dbus-proxy
  python3 python3-yaml openssl clang libclang-rt-14-dev
  php-cli golang-go mono-mcs kotlin
  librsvg2-bin appstream desktop-file-utils man-db
  # Emoji in documents, and the native names of the Chinese, Japanese and Korean
  # interface languages: a stock desktop has no font for either.
  fonts-noto-color-emoji fonts-noto-cjk
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# nodejs/npm may come from elsewhere on a developer's machine.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ $p == nodejs || $p == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi

# The generated-types compile check also runs javac and rustc; toolchains a developer
# already has (a JDK, rustup) do as well as Debian's.
command -v javac >/dev/null || missing+=(default-jdk-headless)
command -v rustc >/dev/null || missing+=(rustc)

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [[ -f interface/package-lock.json ]]; then
  stamp=interface/node_modules/.quillon-lock
  if [[ ! -f $stamp ]] || ! cmp -s interface/package-lock.json "$stamp"; then
    (cd interface && npm ci --no-audit --no-fund)
    cp interface/package-lock.json "$stamp"
  fi
fi
if [[ -f tests/e2e/package-lock.json ]]; then
  stamp=tests/e2e/node_modules/.quillon-lock
  if [[ ! -f $stamp ]] || ! cmp -s tests/e2e/package-lock.json "$stamp"; then
    (cd tests/e2e && npm ci --no-audit --no-fund)
    cp tests/e2e/package-lock.json "$stamp"
  fi
fi
