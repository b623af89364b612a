#!/usr/bin/env bash
# Packs the build with CPack and tries the NSIS installer in a fresh Wine prefix as a user and an
# administrator would: installed silently (/S) without administrator rights, on an English and a
# Russian system; the files (stripped, with every licence), the Start-menu entries in the
# system's language, each started as the Start menu starts it until its program's window shows;
# the entry among the installed programs and the version information; an install or uninstall
# while a program runs refused with a status, the copy left whole; an upgrade into the folder of
# the installed copy, also one given by /D=; an all-users install (/ALLUSERS) under Program
# Files with the machine's entry. Each uninstall, by the entry's quiet command, leaves the
# prefix's registry and files as they were before the install. The zip holds the same files as
# the installed folder.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
fail() { echo "FAIL: $*"; exit 1; }
wine_start "$1" --own-prefix
wine_locales en_US.UTF-8 ru_RU.UTF-8

(cd "$E2E_TMP" && cpack --config "$build/CPackConfig.cmake" -G "NSIS;ZIP" -B "$E2E_TMP/packages" \
  >"$E2E_TMP/cpack.log" 2>&1) || { cat "$E2E_TMP/cpack.log"; fail "cpack failed"; }
installer=$(ls "$E2E_TMP"/packages/vote-moodscreen-*-win64.exe)
grep -q 'Not signed (no certificate given in VM_SIGN_PKCS12)' "$E2E_TMP/cpack.log" ||
  fail "packing without a certificate did not say that nothing was signed"
zip=$(ls "$E2E_TMP"/packages/vote-moodscreen-*-win64.zip)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")

user=$(id -un)
drive=$VM_WINE_PREFIX/drive_c
local_programs=$drive/users/$user/AppData/Local/Programs/vote-moodscreen
start_menu=$drive/users/$user/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/vote-moodscreen
all_programs=$drive/Program\ Files/vote-moodscreen
all_start_menu=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/vote-moodscreen
uninstall_key='Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\vote-moodscreen'

# Runs a command line as Windows does, unsplit (an uninstall entry's command): from a batch file,
# deleted again once it has run.
run_command_line() {  # COMMAND-LINE
  printf '@%s\r\n' "$1" >"$drive/run-command.cmd"
  local rc=0
  VM_WINE_WAIT=${VM_WINE_WAIT-1} wine_run cmd /c 'C:\run-command.cmd' || rc=$?
  rm -f "$drive/run-command.cmd"
  return "$rc"
}

# The prefix made, Wine's own first start done, and its console's defaults (HKCU\Console) written,
# as Wine does for the first console window it makes (the uninstaller's clean-up runs in one).
VM_WINE_WAIT=1 wine_run start /min cmd /c exit 0
wine_snapshot "$E2E_TMP/before"

# Wine takes the system's language from the locale.
en=(env LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8)
ru=(env LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8)

# A value of the program's uninstall entry in a registry file, as Windows reads it.
reg_value() {  # FILE NAME
  awk -v key="[$uninstall_key]" -v name="\"$2\"" '
    index($0, "[") == 1 { inside = (tolower(substr($0, 1, length(key))) == tolower(key)); next }
    inside && index($0, name "=") == 1 { print substr($0, length(name) + 2) }' "$VM_WINE_PREFIX/$1" |
    sed -e 's/^"\(.*\)"$/\1/' -e 's/\\"/"/g' -e 's/\\\\/\\/g'
}

# Whether this machine's MinGW-w64 compiles and links with Control Flow Guard.
cfguard=
echo 'int main() { return 0; }' >"$E2E_TMP/cfg.cpp"
if x86_64-w64-mingw32-g++-posix -mguard=cf "$E2E_TMP/cfg.cpp" -o "$E2E_TMP/cfg.exe" 2>/dev/null; then
  cfguard=1
fi

# The files an install put in FOLDER, the shipped ones stripped of their debug sections.
check_files() {  # FOLDER
  local file
  for file in vote.exe moodscreen.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libjpeg-62.dll \
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll platforms/qwindows.dll \
    styles/qmodernwindowsstyle.dll translations/qtbase_ru.qm qt.conf copyright.txt Uninstall.exe \
    licenses/vote-moodscreen.txt licenses/LGPL-3.txt licenses/GPL-3.txt licenses/libjpeg-turbo.txt \
    licenses/mingw-w64.txt licenses/gcc.txt; do
    [ -f "$1/$file" ] || fail "$file is not installed in $1"
  done
  [ ! -e "$1/Qt6Test.dll" ] || fail "the tests' Qt Test went into the package"
  [ ! -e "$1/platforms/qoffscreen.dll" ] || fail "the tests' plugin went into the package"
  while IFS= read -r -d '' file; do
    if x86_64-w64-mingw32-objdump -h "$file" | grep -q ' \.debug_'; then
      fail "${file#"$1"/} keeps its debug sections"
    fi
  done < <(find "$1" \( -name '*.dll' -o -name '*.exe' \) ! -name Uninstall.exe -print0)
  # Hardened as this MinGW-w64 can: layout randomised, data not executed, terminal-server aware,
  # the stack protector in.
  for file in vote.exe moodscreen.exe; do
    x86_64-w64-mingw32-objdump -p "$1/$file" >"$E2E_TMP/pe.txt"
    for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT TERMINAL_SERVICE_AWARE; do
      grep -qw "$flag" "$E2E_TMP/pe.txt" || fail "$file is not $flag"
    done
    grep -aq 'stack smashing detected' "$1/$file" || fail "$file has no stack protector"
    # Control Flow Guard wherever the compiler makes it: the image says so (GUARD_CF).
    if [ -n "$cfguard" ] && ! grep -qw GUARD_CF "$E2E_TMP/pe.txt"; then
      fail "$file has no Control Flow Guard, which this compiler makes"
    fi
  done
  grep -q 'Permission is hereby granted' "$1/licenses/vote-moodscreen.txt" ||
    fail "the programs' own licence is not shipped"
  if grep -qi 'may not be redistributed' "$1/copyright.txt"; then
    fail "copyright.txt forbids redistribution"
  fi
  grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$1/licenses/LGPL-3.txt" || fail "no LGPL for Qt"
  grep -q 'Independent JPEG Group' "$1/licenses/libjpeg-turbo.txt" || fail "no libjpeg-turbo notice"
  grep -q 'winpthreads' "$1/licenses/mingw-w64.txt" || fail "no winpthreads notice"
  grep -q 'GCC RUNTIME LIBRARY EXCEPTION' "$1/licenses/gcc.txt" || fail "no GCC runtime notice"
}

# The entry among the installed programs in a registry file, for the copy in a Windows folder.
check_entry() {  # FILE WINDOWS-FOLDER
  [ "$(reg_value "$1" DisplayVersion)" = "$version" ] || fail "DisplayVersion is not $version"
  [ "$(reg_value "$1" InstallLocation)" = "$2" ] || fail "InstallLocation is not $2"
  [ "$(reg_value "$1" QuietUninstallString)" = "\"$2\\Uninstall.exe\" /S _?=$2" ] ||
    fail "QuietUninstallString: $(reg_value "$1" QuietUninstallString)"
  local size
  size=$(reg_value "$1" EstimatedSize)
  [[ $size == dword:* ]] && [ $((16#${size#dword:})) -gt 10000 ] || fail "EstimatedSize: $size"
  local contact
  contact=$(reg_value "$1" Contact)
  [ -n "$contact" ] && [[ $contact != *.invalid* ]] || fail "Contact: '$contact'"
}

# Each shortcut of a Start-menu folder started as Explorer starts it, until its program's window
# shows; the uninstaller's shortcut runs it in place. NAMES: the vote, moodscreen and uninstall
# entries' names.
check_shortcuts() {  # FOLDER VOTE MOODSCREEN UNINSTALL
  local folder=$1 name title pid
  [ "$(ls "$folder" | wc -l)" -eq 3 ] || { ls "$folder"; fail "not three Start-menu entries"; }
  [ -f "$folder/$4.lnk" ] || { ls "$folder"; fail "no Start-menu entry '$4'"; }
  strings -e l "$folder/$4.lnk" | grep -q '_?=C:' || fail "the uninstaller's entry does not run it in place"
  for name in "$2" "$3"; do
    [ -f "$folder/$name.lnk" ] || { ls "$folder"; fail "no Start-menu entry '$name'"; }
    case $name in
      "$2") title='^Голосование по вопросу:$' ;;
      *) title='^Moodscreen$' ;;
    esac
    VM_WINE_WAIT=1 wine_run start /unix "$folder/$name.lnk" >"$E2E_TMP/start.log" 2>&1 &
    pid=$!
    e2e_wait_until 30 sh -c "xdotool search --onlyvisible --name '$title' | grep -q ." ||
      { cat "$E2E_TMP/start.log"; fail "the Start-menu entry '$name' showed no window"; }
    WINEPREFIX=$VM_WINE_PREFIX wineserver -k || true
    wait "$pid" || true
  done
}

# A string of a Windows executable's version information (UTF-16, as Windows keeps it).
version_string() {  # FILE NAME
  python3 - "$1" "$2" <<'PY'
import re, sys
data = open(sys.argv[1], "rb").read()
key = sys.argv[2].encode("utf-16-le") + b"\0\0"
at = data.find(key)
if at < 0:
    sys.exit(1)
at += len(key)
at += (4 - at % 4) % 4  # the value starts on a 32-bit boundary
end = data.find(b"\0\0", at)
while (end - at) % 2:
    end = data.find(b"\0\0", end + 1)
print(data[at:end].decode("utf-16-le"))
PY
}

# ---- An English system: installed for the current user, without administrator rights.
"${en[@]}" VM_WINE_WAIT=1 bash "$E2E_SCRIPTS/wine-run" "$installer" /S || fail "the installer failed"
check_files "$local_programs"
check_entry user.reg "C:\\users\\$user\\AppData\\Local\\Programs\\vote-moodscreen"
grep -qi "^\[$uninstall_key\]" "$VM_WINE_PREFIX/user.reg" ||
  fail "the uninstaller is not listed among the user's installed programs"
if grep -qi 'vote-moodscreen' "$VM_WINE_PREFIX/system.reg"; then
  fail "the installer wrote to the machine's registry"
fi
check_shortcuts "$start_menu" "Vote tally console" "Mood screen reaction display" \
  "Uninstall vote-moodscreen"
# One version everywhere: the executables', the installer's and the entry's.
for file in "$local_programs/vote.exe" "$local_programs/moodscreen.exe" "$installer"; do
  for name in ProductVersion FileVersion; do
    [ "$(version_string "$file" $name)" = "$version" ] ||
      fail "$name of $(basename "$file") is '$(version_string "$file" $name || true)', not $version"
  done
  version_string "$file" LegalCopyright | grep -q 'Copyright' ||
    fail "no copyright string in $(basename "$file")"
done

# The zip: the same files as the installed folder (less the uninstaller).
(cd "$local_programs" && find . -type f ! -name Uninstall.exe | sed 's|^\./||' | sort) \
  >"$E2E_TMP/installed.txt"
mkdir "$E2E_TMP/zip"
(cd "$E2E_TMP/zip" && cmake -E tar xf "$zip")
(cd "$E2E_TMP"/zip/* && find . -type f | sed 's|^\./||' | sort) >"$E2E_TMP/zipped.txt"
diff "$E2E_TMP/installed.txt" "$E2E_TMP/zipped.txt" || fail "the zip and the installer differ"

# A program of the copy running: the installer and the uninstaller refuse with a status, silent
# or not (asking to close it), and leave every file as it was.
(cd "$local_programs" && find . -type f -printf '%p %s %T@\n' | sort) >"$E2E_TMP/whole.txt"
wine_launch "C:\\users\\$user\\AppData\\Local\\Programs\\vote-moodscreen\\vote.exe"
e2e_wait_window '^Голосование по вопросу:$' >/dev/null
rc=0
VM_WINE_JOIN=1 wine_run "$installer" /S || rc=$?
[ "$rc" -eq 32 ] || fail "a silent install over a running program ended with status $rc, not 32"
rc=0
VM_WINE_JOIN=1 VM_WINE_WAIT= run_command_line "$(reg_value user.reg QuietUninstallString)" || rc=$?
[ "$rc" -eq 32 ] || fail "a silent uninstall of a running program ended with status $rc, not 32"
xdotool search --onlyvisible --name '' 2>/dev/null | sort >"$E2E_TMP/windows-before.txt"
VM_WINE_JOIN=1 wine_run "$installer" >"$E2E_TMP/asking.log" 2>&1 &
asking=$!
e2e_wait_until 30 sh -c "xdotool search --onlyvisible --name '' 2>/dev/null | sort |
  comm -13 '$E2E_TMP/windows-before.txt' - | grep -q ." || fail "the installer did not ask"
e2e_wait_drawn "$E2E_TMP/installer-running.png"
xdotool key Escape  # Cancel
e2e_wait_until 30 sh -c "! kill -0 $asking" || fail "Cancel did not end the installer"
rc=0
wait "$asking" || rc=$?
[ "$rc" -eq 32 ] || fail "the installer asked to close the program, then ended with status $rc"
(cd "$local_programs" && find . -type f -printf '%p %s %T@\n' | sort) >"$E2E_TMP/whole-after.txt"
diff "$E2E_TMP/whole.txt" "$E2E_TMP/whole-after.txt" || fail "a refused run changed the copy"
kill "$E2E_PROGRAM"
e2e_wait_exit 10 || fail "vote did not end"
wait "$E2E_PROGRAM" || true
E2E_PROGRAM=

# An upgrade: the same folder, one entry, one uninstaller.
"${en[@]}" VM_WINE_WAIT=1 bash "$E2E_SCRIPTS/wine-run" "$installer" /S || fail "the upgrade failed"
check_files "$local_programs"
[ "$(grep -ci "^\[$uninstall_key\]" "$VM_WINE_PREFIX/user.reg")" -eq 1 ] || fail "two entries"
run_command_line "$(reg_value user.reg QuietUninstallString)" || fail "the uninstaller failed"
wine_run cmd /c exit 0
wine_snapshot "$E2E_TMP/after-user"
wine_snapshot_same "$E2E_TMP/before" "$E2E_TMP/after-user" ||
  fail "the uninstall left the prefix otherwise than it was before the install"

# A folder of the administrator's choice (/D=), kept by the upgrade that does not name it.
# /D= takes the rest of the command line unquoted, as Windows passes it.
run_command_line "\"Z:${installer//\//\\}\" /S /D=C:\\Lab tools" ||
  fail "the install into a folder of its own failed"
check_files "$drive/Lab tools"
"${en[@]}" VM_WINE_WAIT=1 bash "$E2E_SCRIPTS/wine-run" "$installer" /S || fail "the upgrade failed"
check_files "$drive/Lab tools"
[ ! -e "$local_programs" ] || fail "the upgrade installed beside the copy in its own folder"
check_entry user.reg 'C:\Lab tools'
run_command_line "$(reg_value user.reg QuietUninstallString)" || fail "the uninstaller failed"
wine_run cmd /c exit 0
wine_snapshot "$E2E_TMP/after-folder"
wine_snapshot_same "$E2E_TMP/before" "$E2E_TMP/after-folder" ||
  fail "the uninstall from a folder of its own left the prefix otherwise"

# ---- A Russian system: the entries in Russian.
"${ru[@]}" VM_WINE_WAIT=1 bash "$E2E_SCRIPTS/wine-run" "$installer" /S || fail "the installer failed"
check_shortcuts "$start_menu" "Голосование" "Экран настроения" "Удалить vote-moodscreen"
run_command_line "$(reg_value user.reg QuietUninstallString)" || fail "the uninstaller failed"
wine_run cmd /c exit 0
wine_snapshot "$E2E_TMP/after-russian"
wine_snapshot_same "$E2E_TMP/before" "$E2E_TMP/after-russian" ||
  fail "the Russian uninstall left the prefix otherwise"

# ---- For all users, by an administrator: under Program Files, with the machine's entry.
"${en[@]}" VM_WINE_WAIT=1 bash "$E2E_SCRIPTS/wine-run" "$installer" /S /ALLUSERS ||
  fail "the all-users install failed"
check_files "$all_programs"
check_entry system.reg 'C:\Program Files\vote-moodscreen'
if grep -qi 'vote-moodscreen' "$VM_WINE_PREFIX/user.reg"; then
  fail "the all-users install wrote to the user's registry"
fi
[ ! -e "$local_programs" ] || fail "the all-users install went into the user's folder"
check_shortcuts "$all_start_menu" "Vote tally console" "Mood screen reaction display" \
  "Uninstall vote-moodscreen"
run_command_line "$(reg_value system.reg QuietUninstallString)" || fail "the uninstaller failed"
wine_run cmd /c exit 0
wine_snapshot "$E2E_TMP/after-all"
wine_snapshot_same "$E2E_TMP/before" "$E2E_TMP/after-all" ||
  fail "the all-users uninstall left the prefix otherwise"
if [ -n "${E2E_SHOTS:-}" ]; then cp "$E2E_TMP"/installer-*.png "$E2E_SHOTS/"; fi
echo "installer: installed, started, refused while running, upgraded, uninstalled without a trace"
