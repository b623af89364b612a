#!/usr/bin/env bash
# Runs each program through a short session under strace and checks that it keeps nothing and
# talks to no one: no file created or opened for writing but the system libraries' own caches and
# runtime files named below, no socket but the display's and the desktop session's buses, no
# connection to any network address, and the (empty) home folder still empty at the end.
source "$(dirname "$0")/../../scripts/e2e-lib.sh"
build=$1
fail() { echo "FAIL: $*"; exit 1; }
command -v strace >/dev/null || fail "strace is not installed"
e2e_start_x 1024x768
uid=$(id -u)
user=$(id -un)

# Where a file may be written, as extended regular expressions on the whole path. Calls that
# fail create nothing and are not counted: Qt's settings, kept away at /proc/self/no-settings,
# try to make that folder and cannot. The sanitizer runtime only reads (/proc/self/maps).
allowed_writes=(
  # fontconfig's own cache, written under the home when the system's cache misses a font.
  "$E2E_TMP/home/\.cache(/fontconfig(/.*)?)?"
  # The XDG runtime folder that Qt makes for itself when the session names none.
  "/tmp/runtime-$user"
)
# Which local sockets may be reached, as extended regular expressions on the address.
allowed_sockets=(
  # The X display: its socket in the file system or in the abstract namespace.
  "@?/tmp/\.X11-unix/X[0-9]+"
  # The desktop session's D-Bus bus and the accessibility bus it hands out (none under the
  # tests, which set DBUS_SESSION_BUS_ADDRESS=disabled:).
  "@?/run/user/$uid/bus" "@?/run/user/$uid/at-spi/bus.*" "@?/tmp/dbus-.*"
  # glibc's name service cache, asked for the user's entry; absent here, so the call fails.
  "/(var/)?run/nscd/socket"
)

# Prints every violation found in an strace log.
violations() {  # LOG
  ALLOWED_WRITES=$(printf '%s\n' "${allowed_writes[@]}") \
  ALLOWED_SOCKETS=$(printf '%s\n' "${allowed_sockets[@]}") python3 - "$1" <<'EOF'
import os, re, sys
writes = [re.compile(p) for p in os.environ["ALLOWED_WRITES"].split("\n")]
sockets = [re.compile(p) for p in os.environ["ALLOWED_SOCKETS"].split("\n")]
pending, calls = {}, []
for line in open(sys.argv[1], errors="replace"):
    m = re.match(r"^(\d+) +(.*)$", line.rstrip("\n"))
    if not m:
        continue
    pid, rest = m.groups()
    if rest.endswith("<unfinished ...>"):
        pending[pid] = rest[: -len("<unfinished ...>")]
        continue
    r = re.match(r"^<\.\.\. (\w+) resumed>(.*)$", rest)
    if r:
        rest = pending.pop(pid, r.group(1) + "(") + r.group(2)
    calls.append(rest)
path_calls = r"open|openat|openat2|creat|rename|renameat2?|unlink|unlinkat|mkdir|mkdirat|link|linkat|symlink|symlinkat|truncate|mknod|mknodat"
for call in calls:
    m = re.match(r"^(%s)\((.*)\) += (-?\d+)" % path_calls, call)
    if m:
        name, args, result = m.groups()
        if name.startswith("open") and not re.search(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC", args):
            continue  # read only
        if int(result) < 0:
            continue  # nothing was created or changed
        for path in re.findall(r'"((?:[^"\\]|\\.)*)"', args):
            if not any(p.fullmatch(path) for p in writes):
                print("writes:", call[:300])
    if re.match(r"^(connect|bind|sendto|sendmsg)\(", call):
        if re.search(r"AF_INET6?|AF_PACKET|AF_NETLINK", call) and not call.startswith("sendmsg"):
            print("network:", call[:300])
        for address in re.findall(r'sun_path=(@?"(?:[^"\\]|\\.)*")', call):
            address = address.replace('"', "")
            if not any(p.fullmatch(address) for p in sockets):
                print("socket:", call[:300])
    if re.match(r"^socket\(AF_INET6?,", call):
        print("network:", call[:300])
EOF
}

# Runs PROGRAM under strace through SESSION (a function), which ends it, then checks the log.
traced() {  # NAME PROGRAM SESSION EXIT-STATUS
  local name=$1 program=$2 session=$3 status=$4 log="$E2E_TMP/$1.strace"
  rm -rf "$E2E_TMP/home"
  # LeakSanitizer cannot work under a tracer (it fails the exit); the other tests look for leaks.
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 e2e_run strace -f -e trace=%file,%network,%desc -o "$log" "$program"
  $session
  for _ in $(seq 100); do kill -0 "$E2E_PROGRAM" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$E2E_PROGRAM" 2>/dev/null && fail "$name did not end"
  local code=0
  wait "$E2E_PROGRAM" || code=$?
  [ "$code" -eq "$status" ] || fail "$name: exit status $code"
  E2E_PROGRAM=
  local found
  found=$(violations "$log")
  [ -z "$found" ] || { echo "$found"; fail "$name wrote files or used sockets it must not"; }
  # The home folder holds nothing but the allowed caches.
  local left
  left=$(cd "$E2E_TMP/home" && find . -mindepth 1 | grep -Ev '^\./\.cache(/fontconfig(/.*)?)?$' || true)
  [ -z "$left" ] || { echo "$left"; fail "$name left files in its home folder"; }
  echo "$name: $(grep -c '' "$log") calls traced, nothing kept, no one called"
}

vote_session() {
  local window
  window=$(e2e_wait_window 'Голосование')
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
  local panel=$((Y + HEIGHT - 110 + 57))
  xdotool mousemove $((X + WIDTH / 4)) $panel click 1 sleep 0.1 mousemove $((X + WIDTH * 3 / 4)) $panel click 1
  xdotool mousemove $((X + 11)) $((Y + 11)) click 1  # "?" opens the settings
  local settings
  settings=$(e2e_wait_window '^Настройки$')
  eval "$(xdotool getwindowgeometry --shell "$settings")"
  xdotool mousemove $((X + 200)) $((Y + 266)) click 1 type "Question"  # the question's edit
  # The colour swatch (group box at 16, 288; its panel at 216, 106) opens the colour dialog.
  xdotool mousemove $((X + 16 + 216 + 12)) $((Y + 288 + 106 + 12)) click 1
  e2e_wait_window '^Цвет$' >/dev/null
  sleep 0.3
  xdotool key Escape
  sleep 0.3
  # The first bar (one vote, from x = 63 of the window) opens the correction dialog; its OK
  # closes it.
  xdotool windowraise "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + 110)) $((Y + HEIGHT - 110 - 40)) click 1
  local dialog
  [ -n "${E2E_SHOTS:-}" ] && e2e_screenshot "$E2E_SHOTS/strace-vote.png"
  dialog=$(e2e_wait_window '^правка значения')
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  xdotool mousemove $((X + 173)) $((Y + 28)) click 1
  sleep 0.3
  # No window manager here to pass a close request on: end it from outside.
  kill -TERM "$(pgrep -P "$E2E_PROGRAM" -x vote)"
}

moodscreen_session() {
  e2e_wait_window '^Form1$' >/dev/null
  sleep 0.5
  for row in "174 12" "384 5" "594 3"; do
    set -- $row
    xdotool mousemove 120 "$1" click 1 key ctrl+a type "$2"
  done
  xdotool mousemove 816 324 click 1  # the picture button
  e2e_wait_window '^Form2$' >/dev/null
  sleep 0.5
  xdotool mousemove 1012 767 click 1  # X, below every marker
}

traced vote "$build/vote/vote" vote_session 143  # killed by SIGTERM
traced moodscreen "$build/moodscreen/moodscreen" moodscreen_session 0
echo "PASS"
