#!/usr/bin/env bash
# Makes the Debian package from the finished build in $BUILD (`make package`,
# or `make test` before it, builds that: Release, Debian's hardening flags,
# prefix /usr) and checks it: its control fields and file list, lintian (no
# errors), the AppStream metadata and desktop entry it installs, and the
# installed quillon-cli run from a throw-away root made with `dpkg -x`.
# The package is $BUILD/quillon_<version>_amd64.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}

# The package is made from this build as it stands, so it must be the
# package's build, with the interface built.
cache=$BUILD/CMakeCache.txt
setting() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
[[ -f $cache ]] || { echo "package: $BUILD is not configured; run make package"; exit 1; }
[[ $(setting CMAKE_INSTALL_PREFIX) == /usr && $(setting QUILLON_DEBIAN_FLAGS) == ON &&
   $(setting QUILLON_BUILD_HOST) != OFF ]] ||
  { echo "package: $BUILD is not the package's build (prefix /usr, QUILLON_DEBIAN_FLAGS, the host); run make package"; exit 1; }
[[ -f interface/dist/index.html ]] || { echo "package: interface/dist is missing; run make package"; exit 1; }

# Tools only packaging needs; lintian is large, so `make run` and `make test`
# go without it.
missing=()
for p in lintian dpkg-dev appstream desktop-file-utils man-db; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "package: installing ${missing[*]}"
  SUDO=""
  [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

version=$(setting CMAKE_PROJECT_VERSION)
deb=$BUILD/quillon_${version}_amd64.deb
rm -f "$deb"
(cd "$BUILD" && cpack -G DEB >/dev/null)
[[ -f $deb ]] || { echo "package: cpack made no $deb"; exit 1; }

failures=0
fail() { echo "package: FAIL $*"; failures=$((failures + 1)); }

info=$(dpkg-deb --info "$deb")
dpkg-deb --field "$deb"
grep -q "^ Version: $version$" <<<"$info" || fail "the control file's version is not $version"
grep -qE '^ Depends: .*libc6.*libwebkit2gtk-4\.1-0' <<<"$info" || fail "Depends does not name libc6 and libwebkit2gtk-4.1-0"
grep -qE '^ Depends: .*libonig5' <<<"$info" || fail "Depends does not name libonig5 (opened at run time for jq's regular expressions)"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
expected=(
  ./usr/bin/quillon ./usr/bin/quillon-cli
  ./usr/share/quillon/interface/index.html
  ./usr/share/applications/dev.quillon.Quillon.desktop
  ./usr/share/mime/packages/quillon.xml
  ./usr/share/metainfo/dev.quillon.Quillon.metainfo.xml
  ./usr/share/icons/hicolor/scalable/apps/quillon.svg
  ./usr/share/man/man1/quillon.1.gz ./usr/share/man/man1/quillon-cli.1.gz
  ./usr/share/bash-completion/completions/quillon-cli
  ./usr/share/zsh/vendor-completions/_quillon-cli
  ./usr/share/doc/quillon/copyright ./usr/share/doc/quillon/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/quillon.png"); done
for file in "${expected[@]}"; do
  grep -qxF -- "$file" <<<"$contents" || fail "the package lacks $file"
done

echo "package: lintian"
lintian --fail-on error --info "$deb" || fail "lintian reports errors"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
appstreamcli validate --no-net "$root/usr/share/metainfo/dev.quillon.Quillon.metainfo.xml" >/dev/null ||
  fail "appstreamcli validate"
desktop-file-validate "$root/usr/share/applications/dev.quillon.Quillon.desktop" || fail "desktop-file-validate"
for page in quillon quillon-cli; do
  man -l "$root/usr/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^NAME" || fail "man -l does not render $page.1.gz"
done

# The installed command line on a file, as a user would run it.
printf '{"b":[1,2],"a":"x"}' >"$root/input.json"
formatted=$("$root/usr/bin/quillon-cli" format "$root/input.json") || fail "the installed quillon-cli format failed"
[[ $formatted == $'{\n  "b": [\n    1,\n    2\n  ],\n  "a": "x"\n}' ]] || fail "the installed quillon-cli format gave: $formatted"
[[ $("$root/usr/bin/quillon-cli" --version) == "$version" ]] || fail "quillon-cli --version is not $version"
[[ $("$root/usr/bin/quillon" --version) == "$version" ]] || fail "quillon --version is not $version"
(
  # shellcheck source=/dev/null
  source "$root/usr/share/bash-completion/completions/quillon-cli"
  COMP_WORDS=(quillon-cli for) COMP_CWORD=1
  _quillon_cli
  [[ ${COMPREPLY[*]} == format ]]
) || fail "the installed bash completion does not complete 'for' to format"

if ((failures)); then
  echo "package: $failures check(s) failed for $deb"
  exit 1
fi
echo "package: $deb"
