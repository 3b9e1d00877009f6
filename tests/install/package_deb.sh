#!/usr/bin/env bash
# Builds the Debian package from the build tree, checks that its programs are
# hardened, installs it into this machine with dpkg, checks its fields and
# files, runs afaplan from PATH, and removes the package again, also when a
# check fails. Needs root; skipped without, and
# when a norvalo package is installed already (it would be replaced).
# Usage: package_deb.sh CPACK BUILD-DIR VERSION APP-ID
set -euo pipefail
if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: needs root, to install the package with dpkg"
    exit 77
fi
cpack=$1 build=$2 version=$3 app_id=$4
# One package test at a time on this machine (dpkg takes no turns itself).
exec 9</var/lib/dpkg
flock -w 600 9
if dpkg-query -W -f='${Status}' norvalo 2>/dev/null | grep -q "ok installed"; then
    echo "SKIP: a norvalo package is installed on this machine; the test would replace it"
    exit 77
fi
work=$(mktemp -d)
installed=0
cleanup() {
    local status=$?
    if ((installed)) && ! dpkg --purge norvalo >"$work/purge.log" 2>&1; then
        echo "FAIL: dpkg --purge norvalo"
        cat "$work/purge.log"
        status=1
    fi
    rm -rf "$work"
    exit $status
}
trap cleanup EXIT

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
deb=$work/norvalo_${version}_amd64.deb
[[ -f "$deb" ]] || { echo "FAIL: no $deb"; ls "$work"; exit 1; }

failed=0
fail() { echo "FAIL: $*"; failed=1; }
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6printsupport6 libsqlite3-0 libc6 \
    qt6-qpa-plugins qt6-translations-l10n; do
    [[ ",$depends," == *[\ ,]$needed[\ ,\(]* ]] || fail "Depends lacks $needed: $depends"
done
[[ "$depends" != *-dev* ]] || fail "Depends names a build-only package: $depends"
# Qt's Wayland plugin is recommended, not required: without it the window
# runs through XWayland.
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ ",$recommends," == *[\ ,]qt6-wayland[\ ,\(]* ]] || fail "Recommends lacks qt6-wayland: $recommends"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ "$maintainer" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer '$maintainer'"
[[ "$(dpkg-deb -f "$deb" Version)" == "$version" ]] || fail "package version"
[[ "$(dpkg-deb -f "$deb" Description)" == *"(AfA)"* ]] || fail "description"

# Hardened as Debian builds its packages: every program position-independent,
# every ELF file with full RELRO (read-only after relocation, bound at load
# time) and the stack protector, and the C library calls fortified. Fortified,
# the printf family is always called through its checking __*_chk form; the
# memory and string functions only where the compiler knows the buffer's size,
# so the package as a whole must use some __*_chk function, but a file need not.
dpkg-deb -x "$deb" "$work/tree"
elf_files=0
fortified=0
while IFS= read -r -d '' file; do
    readelf -h "$file" >/dev/null 2>&1 || continue
    elf_files=$((elf_files + 1))
    name=${file#"$work/tree"}
    headers=$(readelf -hlW "$file")
    dynamic=$(readelf -dW "$file")
    imports=$(readelf --dyn-syms -W "$file" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }')
    grep -q 'Type: *DYN' <<<"$headers" || fail "$name is not position-independent"
    if grep -q 'INTERP' <<<"$headers"; then
        grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || fail "$name is no PIE executable"
    fi
    grep -q 'GNU_RELRO' <<<"$headers" || fail "$name has no RELRO"
    grep -Eq 'BIND_NOW|FLAGS_1.* NOW' <<<"$dynamic" || fail "$name is not bound at load time"
    grep -qx '__stack_chk_fail' <<<"$imports" || fail "$name has no stack protector"
    unfortified=$(grep -Ex 'v?(s|sn|f|d)?printf' <<<"$imports" | paste -sd ' ' || true)
    [[ -z "$unfortified" ]] || fail "$name calls $unfortified unfortified"
    if grep -Eqx '__[a-z0-9_]+_chk' <<<"$imports"; then
        fortified=1
    fi
done < <(find "$work/tree" -type f -print0)
((elf_files >= 3)) || fail "only $elf_files ELF files in the package"
((fortified)) || fail "no program in the package calls a fortified function"

installed=1
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; exit 1; }
files=$(dpkg -L norvalo)
for file in /usr/bin/norvalo /usr/bin/afaplan /usr/lib/norvalo/norvalo /usr/lib/norvalo/afaplan \
    /usr/lib/norvalo/libkalmir.so /usr/lib/norvalo/AfA-Tabelle.dbd \
    /usr/lib/norvalo/Steuersaetze.dbd /usr/lib/norvalo/berechnung1.dat \
    /usr/lib/norvalo/banner1.txt /usr/lib/norvalo/banner-elster.jpg /usr/lib/norvalo/README.md \
    "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml" \
    "/usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
    "/usr/share/icons/hicolor/64x64/apps/$app_id.png"; do
    grep -qxF "$file" <<<"$files" || fail "dpkg -L lists no $file"
    [[ -e "$file" ]] || fail "$file is missing"
done
[[ "$(readlink -f /usr/bin/norvalo)" == /usr/lib/norvalo/norvalo ]] || fail "norvalo link"
[[ "$(command -v afaplan)" == /usr/bin/afaplan ]] || fail "afaplan is not on PATH"
out=$(cd / && env -i PATH=/usr/bin:/bin afaplan --version) || fail "afaplan --version"
[[ "$out" == "afaplan $version" ]] || fail "afaplan --version printed '$out'"
row=$(cd / && env -i PATH=/usr/bin:/bin afaplan --date 01.07.2006 --amount 10000 --years 10 \
    --format csv | sed -n 2p)
[[ "$row" == "2006;30.00;Degressiv;1500.00;1500.00;8500.00" ]] || fail "afaplan printed '$row'"
desktop-file-validate "/usr/share/applications/$app_id.desktop" || fail "desktop entry invalid"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
    fail "metainfo invalid"
((failed == 0)) && echo "ok: package built, installed, checked; now removed"
exit $failed
