#!/usr/bin/env bash
# sign-distribution.sh DISTBUILD RARCAT SETUP_EXE PAYLOAD DEMO WORK
#
# Makes a throwaway certificate authority and a code-signing certificate
# issued by it, signs a distribution with each kind of key the builder takes
# (PKCS#12 with a password file; PEM certificate and encrypted key with the
# password in the environment), and checks with osslsigncode verify that
# setup.exe and every uninstall.exe inside data.rar carry a valid signature by
# that certificate, that the signed setup.exe carries the record of its
# data.rar, that the vendor's payload folder did not change, that a
# wrong password writes nothing, and that signing with SOURCE_DATE_EPOCH is
# reproducible.
set -euo pipefail
distbuild=$1 rarcat=$2 setup=$3 stage=$4 demo=$5 work=$6

fail() { echo "sign-distribution: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cd "$work"
cp -r "$stage" payload
uninstallers=(data/dvr/uninstall.exe data/lumaris/uninstall.exe)
for u in "${uninstallers[@]}"; do
  [[ -f payload/${u#data/} ]] || fail "the staged payload has no ${u#data/}"
done
fingerprint() { (cd payload && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
before=$(fingerprint)

# The authority, and a code-signing certificate it issued.
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
  -subj "/CN=Throwaway test authority" -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign" 2>/dev/null
printf 'correct horse\n' >password
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -aes256 -pass file:password -out signer.key 2>/dev/null
openssl req -new -key signer.key -passin file:password -subj "/CN=Throwaway test vendor" -out signer.csr
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' >signer.ext
openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile signer.ext \
  -out signer.pem 2>/dev/null
# openssl reads the second of two "file:" passwords from the next line of one
# file, so the bundle's password comes from a copy.
cp password password-out
openssl pkcs12 -export -inkey signer.key -passin file:password -in signer.pem -certfile ca.pem \
  -passout file:password-out -out signer.p12

build() { # OUT [options...]
  local out=$1
  shift
  "$distbuild" "$@" --setup "$setup" --version-catalog "$demo/version" --logo "$demo/logo/logo.bmp" \
    payload "$out" >"$out.log" 2>&1
}

verify() { # OUT
  local out=$1 file
  osslsigncode verify -CAfile ca.pem -in "$out/setup.exe" >"$out.verify" 2>&1 ||
    fail "$out/setup.exe: no valid signature: $(cat "$out.verify")"
  grep -q "Throwaway test vendor" "$out.verify" || fail "$out/setup.exe is not signed by the test vendor"
  # The record of the distribution went in before signing: the signed program
  # names the SHA-256 of the archive beside it.
  od -An -tx1 -v "$out/setup.exe" | tr -d ' \n' | grep -q "$(sha256sum <"$out/data/data.rar" | cut -c1-64)" ||
    fail "$out/setup.exe carries no record of its data/data.rar"
  for u in "${uninstallers[@]}"; do
    file=$out.$(basename "$(dirname "$u")")-uninstall.exe
    "$rarcat" "$out/data/data.rar" "$u" >"$file"
    osslsigncode verify -CAfile ca.pem -in "$file" >"$file.verify" 2>&1 ||
      fail "$u in $out/data/data.rar: no valid signature: $(cat "$file.verify")"
  done
}

build pkcs12 --sign-pkcs12 signer.p12 --sign-password-file password --sign-description "DVR setup" ||
  fail "signing with PKCS#12: $(cat pkcs12.log)"
verify pkcs12

SIGNING_PASSWORD='correct horse' build pem --rar5 --sign-cert signer.pem --sign-key signer.key \
  --sign-password-env SIGNING_PASSWORD || fail "signing with PEM: $(cat pem.log)"
verify pem

[[ $(fingerprint) == "$before" ]] || fail "signing changed the payload folder"
unsigned=$(sha256sum <payload/dvr/uninstall.exe)
[[ $("$rarcat" pkcs12/data/data.rar data/dvr/uninstall.exe | sha256sum) != "$unsigned" ]] ||
  fail "the archive carries the unsigned uninstaller"

printf 'wrong\n' >wrong-password
status=0
build wrong --sign-pkcs12 signer.p12 --sign-password-file wrong-password || status=$?
[[ $status == 3 ]] || fail "a wrong password ended with $status, not 3: $(cat wrong.log)"
[[ ! -e wrong ]] || fail "a wrong password left a distribution folder"
grep -q "osslsigncode failed" wrong.log || fail "a wrong password said: $(cat wrong.log)"

SOURCE_DATE_EPOCH=1700000000 build again-1 --sign-pkcs12 signer.p12 --sign-password-file password
SOURCE_DATE_EPOCH=1700000000 build again-2 --sign-pkcs12 signer.p12 --sign-password-file password
cmp -s again-1/data/data.rar again-2/data/data.rar || fail "signed builds with SOURCE_DATE_EPOCH differ"
cmp -s again-1/setup.exe again-2/setup.exe || fail "signed setup.exe differs between two builds"

echo "sign-distribution: setup.exe and ${#uninstallers[@]} uninstallers signed and verified (PKCS#12, PEM)"
