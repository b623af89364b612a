#!/usr/bin/env bash
# Packs the build with CPack, installs the NSIS installer silently (/S) in a fresh Wine prefix as
# an ordinary user would, without administrator rights, checks the files, Start-menu entries and
# the uninstaller's entry among the installed programs, starts each installed program until its
# window shows, uninstalls silently and checks that nothing of it is left. The zip holds the same
# files as the installed folder.
set -euo pipefail
source "$(dirname "$0")/../../scripts/e2e-lib.sh"
fail() { echo "FAIL: $*"; exit 1; }
wine_start "$1" --own-prefix

(cd "$E2E_TMP" && cpack --config "$build/CPackConfig.cmake" -G "NSIS;ZIP" -B "$E2E_TMP/packages" \
  >"$E2E_TMP/cpack.log" 2>&1) || { cat "$E2E_TMP/cpack.log"; fail "cpack failed"; }
installer=$(ls "$E2E_TMP"/packages/vote-moodscreen-*-win64.exe)
zip=$(ls "$E2E_TMP"/packages/vote-moodscreen-*-win64.zip)

# The user's folders of the prefix, as Unix paths.
users=$VM_WINE_PREFIX/drive_c/users/$(id -un)
wine_run cmd /c exit 0  # the prefix made
local_programs=$users/AppData/Local/Programs/vote-moodscreen
start_menu=$users/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/vote-moodscreen
uninstall_key='Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\vote-moodscreen'

VM_WINE_WAIT=1 wine_run "$installer" /S || fail "the installer failed"
for file in vote.exe moodscreen.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libjpeg-62.dll \
  platforms/qwindows.dll styles/qwindowsvistastyle.dll translations/qtbase_ru.qm qt.conf \
  Uninstall.exe; do
  [ -f "$local_programs/$file" ] || fail "$file is not installed in the user's programs folder"
done
[ ! -e "$local_programs/Qt6Test.dll" ] || fail "the tests' Qt Test went into the package"
[ ! -e "$local_programs/platforms/qoffscreen.dll" ] || fail "the tests' plugin went into the package"
for entry in vote moodscreen Uninstall; do
  ls "$start_menu"/*.lnk | grep -qi "$entry" || ls "$start_menu" | grep -qi "$entry" ||
    fail "no Start-menu entry for $entry"
done
grep -qi "^\[$uninstall_key\]" "$VM_WINE_PREFIX/user.reg" ||
  fail "the uninstaller is not listed among the user's installed programs"
if grep -qi 'CurrentVersion\\\\Uninstall\\\\vote-moodscreen' "$VM_WINE_PREFIX/system.reg"; then
  fail "the installer wrote to the machine's registry"
fi

# The zip: the same files as the installed folder (less the uninstaller).
(cd "$local_programs" && find . -type f ! -name Uninstall.exe | sed 's|^\./||' | sort) \
  >"$E2E_TMP/installed.txt"
mkdir "$E2E_TMP/zip"
(cd "$E2E_TMP/zip" && cmake -E tar xf "$zip")
(cd "$E2E_TMP"/zip/* && find . -type f | sed 's|^\./||' | sort) >"$E2E_TMP/zipped.txt"
diff "$E2E_TMP/installed.txt" "$E2E_TMP/zipped.txt" || fail "the zip and the installer differ"

# Each installed program starts and shows its main window, titled as on Linux.
for program in vote moodscreen; do
  case $program in
    vote) title='^Голосование по вопросу:$' ;;
    moodscreen) title='^Moodscreen$' ;;
  esac
  wine_run "C:\\users\\$(id -un)\\AppData\\Local\\Programs\\vote-moodscreen\\$program.exe" \
    >"$E2E_TMP/$program.log" 2>&1 &
  pid=$!
  e2e_wait_until 30 sh -c "xdotool search --onlyvisible --name '$title' | grep -q ." ||
    { cat "$E2E_TMP/$program.log"; fail "the installed $program showed no window"; }
  WINEPREFIX=$VM_WINE_PREFIX wineserver -k || true
  wait "$pid" || true
done

VM_WINE_WAIT=1 wine_run "C:\\users\\$(id -un)\\AppData\\Local\\Programs\\vote-moodscreen\\Uninstall.exe" /S ||
  fail "the uninstaller failed"
[ ! -e "$local_programs" ] || { find "$local_programs"; fail "files of the program are left"; }
[ ! -e "$start_menu" ] || fail "its Start-menu entries are left"
if grep -qi "vote-moodscreen" "$VM_WINE_PREFIX/user.reg" "$VM_WINE_PREFIX/system.reg"; then
  grep -i "vote-moodscreen" "$VM_WINE_PREFIX/user.reg" "$VM_WINE_PREFIX/system.reg"
  fail "registry entries of the program are left"
fi
echo "installer: installed, started, uninstalled without a trace"
