#!/usr/bin/env bash
# The optional signing step: with a certificate given by the environment (VM_SIGN_PKCS12 and
# VM_SIGN_PASSWORD, here a self-signed one made for the test), CPack's packages carry Authenticode
# signatures on the installer, on the uninstaller it installs and on both programs (in the
# installer and the zip); a wrong password fails the packing instead of leaving it unsigned.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
fail() { echo "FAIL: $*"; exit 1; }
wine_start "$1" --own-prefix

openssl req -x509 -newkey rsa:2048 -nodes -keyout "$E2E_TMP/key.pem" -out "$E2E_TMP/cert.pem" \
  -days 2 -subj "/CN=vote-moodscreen test" 2>/dev/null
openssl pkcs12 -export -out "$E2E_TMP/cert.p12" -inkey "$E2E_TMP/key.pem" -in "$E2E_TMP/cert.pem" \
  -passout pass:secret
pack() {  # PASSWORD FOLDER
  (cd "$E2E_TMP" && VM_SIGN_PKCS12=$E2E_TMP/cert.p12 VM_SIGN_PASSWORD=$1 \
    cpack --config "$build/CPackConfig.cmake" -G "NSIS;ZIP" -B "$2" >"$2.log" 2>&1)
}
signed() {  # FILE
  osslsigncode verify -CAfile "$E2E_TMP/cert.pem" -in "$1" >"$E2E_TMP/verify.log" 2>&1 ||
    { cat "$E2E_TMP/verify.log"; fail "$(basename "$1") is not signed"; }
}

if pack wrong "$E2E_TMP/unsigned"; then fail "a wrong password still made the packages"; fi
pack secret "$E2E_TMP/signed" || { cat "$E2E_TMP/signed.log"; fail "cpack failed"; }
installer=$(ls "$E2E_TMP"/signed/vote-moodscreen-*-win64.exe)
signed "$installer"
mkdir "$E2E_TMP/zip"
(cd "$E2E_TMP/zip" && cmake -E tar xf "$(ls "$E2E_TMP"/signed/vote-moodscreen-*-win64.zip)")
for program in vote moodscreen; do signed "$(ls "$E2E_TMP"/zip/*/$program.exe)"; done
VM_WINE_WAIT=1 wine_run "$installer" /S || fail "the signed installer failed"
folder=$VM_WINE_PREFIX/drive_c/users/$(id -un)/AppData/Local/Programs/vote-moodscreen
for file in Uninstall.exe vote.exe moodscreen.exe; do signed "$folder/$file"; done
echo "PASS: the installer, its uninstaller and both programs signed"
