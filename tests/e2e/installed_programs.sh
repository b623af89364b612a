#!/usr/bin/env bash
# Builds the Debian package from a Release copy of its own (so that a sanitizer build still tests
# the real package), checks it with lintian and `appstreamcli compose`, installs it on this
# machine, checks the installed menu entries, icons, manual pages and metainfo, starts each
# installed program the way its menu entry does under Xvfb, and purges the package again.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
package=vote-moodscreen
# A Release copy inside the build folder, never in the source tree.
pkgbuild=$build/package

fail() { echo "FAIL: $*"; exit 1; }
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing a package needs root"; exit 0
fi
if dpkg-query -W "$package" >/dev/null 2>&1; then
  echo "SKIP: $package is on this machine already, and this test would remove it"; exit 0
fi
for tool in cpack dpkg-shlibdeps file desktop-file-validate appstreamcli lintian man apt-get; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

# The X server starts only once the package is in, so it is not left idle through the build.
logs=$(mktemp -d)
apt_wait=(-o DPkg::Lock::Timeout=60)  # another apt or dpkg run on the machine may hold its lock
purge() {
  rm -rf "$logs"
  if dpkg-query -W "$package" >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y "${apt_wait[@]}" "$package" >/dev/null \
      || { echo "FAIL: could not remove $package"; exit 1; }
  fi
}
trap purge EXIT

logged() {  # LOG-NAME COMMAND...: runs quietly, shows the output only when it fails
  local log=$logs/$1.log; shift
  "$@" >"$log" 2>&1 || { cat "$log"; fail "$*"; }
}
logged configure cmake -S "$root" -B "$pkgbuild" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF -DVM_SANITIZE=OFF
logged build cmake --build "$pkgbuild" -j "$(nproc)"
rm -f "$pkgbuild"/*.deb
(cd "$pkgbuild" && logged cpack cpack -G DEB)
deb=$(ls "$pkgbuild"/${package}_*.deb)
# Qt's Wayland platform recommended, for a Wayland session.
dpkg-deb -f "$deb" Recommends | grep -qw qt6-wayland || fail "the package does not recommend qt6-wayland"
# Its libraries as this release names them, from the binaries' own symbols: none pins one exact Qt
# build (Qt's private API would, through qt6-base-abi), and each is one this release has.
depends=$(dpkg-deb -f "$deb" Depends)
grep -q qt6-base-abi <<<"$depends" && fail "the package pins one Qt build: $depends"
for dep in $(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/[[:space:]]//g'); do
  [[ $(apt-cache policy "$dep") == *"Candidate: "[!\(]* ]] || fail "this release has no package $dep"
done

# What a distribution asks of a package: lintian without an error, a warning or a pedantic tag,
# and AppStream metadata composed from the installed tree for both programs, with their icons.
lintian --pedantic --fail-on error,warning,pedantic "$deb" >"$logs/lintian.log" 2>&1 ||
  { cat "$logs/lintian.log"; fail "lintian"; }
grep -E '^[EWP]: ' "$logs/lintian.log" && fail "lintian has complaints"
echo "lintian --pedantic: no error, no warning, no pedantic tag"
# Built with Debian's hardening flags: lintian's pedantic and informational tags name none missing.
lintian --pedantic --display-info --tag-display-limit 0 "$deb" >"$logs/lintian-pedantic.log" 2>&1 || true
if grep -E '^[EWIP]: .*hardening' "$logs/lintian-pedantic.log"; then fail "hardening flags missing"; fi
echo "lintian --pedantic: no hardening tag"
[ -x /usr/libexec/appstreamcli-compose ] || fail "appstream-compose is missing (scripts/setup test installs it)"
logged stage env DESTDIR="$logs/stage" cmake --install "$pkgbuild" --prefix /usr
logged compose appstreamcli compose --no-net --origin=$package --result-root="$logs/compose" \
  "$logs/stage"
catalog=$(zcat "$logs/compose/usr/share/swcatalog/xml/$package.xml.gz")
for program in vote moodscreen; do
  grep -q "<id>io.github.votetools.$program</id>" <<<"$catalog" || fail "compose left out $program"
  grep -q "width=\"128\" height=\"128\">io.github.votetools.$program.png" <<<"$catalog" \
    || fail "compose found no 128 x 128 icon of $program"
done
if [ -d "$logs/compose/hints" ] && zcat -f "$logs/compose/hints"/* | grep -Eq 'error|warning'; then
  zcat -f "$logs/compose/hints"/*; fail "compose has hints"
fi
echo "appstreamcli compose: both components, with icons"
logged install env DEBIAN_FRONTEND=noninteractive apt-get install -y \
  --no-install-recommends "${apt_wait[@]}" "$deb"

for program in vote moodscreen; do
  id=io.github.votetools.$program
  desktop=/usr/share/applications/$id.desktop
  icon=/usr/share/icons/hicolor/32x32/apps/$id.png
  metainfo=/usr/share/metainfo/$id.metainfo.xml
  for f in "$desktop" "$icon" "$metainfo"; do [ -f "$f" ] || fail "$f not installed"; done
  [ -x /usr/bin/$program ] || fail "/usr/bin/$program not installed"

  desktop-file-validate "$desktop" || fail "$desktop does not validate"
  grep -q '^Name\[ru\]=' "$desktop" || fail "$desktop has no Russian name"
  [ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || fail "$desktop names another icon"
  file "$icon" | grep -q 'PNG image data, 32 x 32' || fail "$icon is not a 32 x 32 PNG"
  for size in 16 24 48 64 128 256; do
    file "/usr/share/icons/hicolor/${size}x$size/apps/$id.png" |
      grep -q "PNG image data, $size x $size" || fail "no $size x $size icon of $program"
  done
  grep -q '<svg' "/usr/share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon of $program"
  # Section 1, user commands: the office programs they are.
  man -w 1 "$program" | grep -q "/usr/share/man/man1/$program.1.gz" || fail "no manual page of $program"
  man 1 "$program" 2>/dev/null | grep -q 'takes no arguments' || fail "$program's manual page"
  [ -z "$(find /usr/share/man -name "$program.6*")" ] || fail "$program's manual page in section 6"
  # Hardened: relocations bound at start and read-only, the stack protector and fortified calls in.
  dynamic=$(readelf -d "/usr/bin/$program") headers=$(readelf -lW "/usr/bin/$program")
  symbols=$(nm -D "/usr/bin/$program")
  grep -q 'FLAGS.*BIND_NOW' <<<"$dynamic" || fail "$program: not bound at start"
  grep -q GNU_RELRO <<<"$headers" || fail "$program: no read-only relocations"
  grep -q __stack_chk_fail <<<"$symbols" || fail "$program: no stack protector"
  grep -q '_chk@' <<<"$symbols" || fail "$program: no fortified calls"
  appstreamcli validate --no-net --pedantic "$metainfo" || fail "$metainfo does not validate"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || fail "$metainfo does not launch $id.desktop"
done

e2e_start_x 1024x768
trap 'e2e_stop; purge' EXIT

# Each program is started by its entry's Exec command on the system path and must show its
# first window from the installed file.
start_from_entry() {  # PROGRAM WINDOW-NAME-REGEX
  local exec
  exec=$(sed -n 's/^Exec=//p' "/usr/share/applications/io.github.votetools.$1.desktop")
  # shellcheck disable=SC2086  # the Exec value is a command line
  e2e_run env PATH=/usr/bin:/bin $exec
  e2e_wait_window "$2" >/dev/null
  [ "$(readlink "/proc/$E2E_PROGRAM/exe")" = "/usr/bin/$1" ] || fail "$1 is not the installed one"
  echo "installed $1 shows its window"
  kill "$E2E_PROGRAM"
  wait "$E2E_PROGRAM" 2>/dev/null || true
  E2E_PROGRAM=
}
start_from_entry vote '^Голосование по вопросу:'
start_from_entry moodscreen '^Moodscreen$'
echo "PASS"
