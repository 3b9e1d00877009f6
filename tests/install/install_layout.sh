#!/usr/bin/env bash
# Installs into a temporary prefix and checks what a desktop and a user see:
# the program directory lib/norvalo with everything the program reads, bin links
# that resolve into it, a library path that stays inside it, and a desktop entry
# and metainfo that pass their validators.
# Usage: install_layout.sh CMAKE BUILD-DIR APP-ID VERSION
set -euo pipefail
cmake=$1 build=$2 app_id=$3 version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log"

failed=0
fail() { echo "FAIL: $*"; failed=1; }
for file in lib/norvalo/norvalo lib/norvalo/afaplan lib/norvalo/libkalmir.so \
    lib/norvalo/AfA-Tabelle.dbd lib/norvalo/Steuersaetze.dbd lib/norvalo/berechnung1.dat \
    lib/norvalo/banner1.txt lib/norvalo/banner-elster.jpg lib/norvalo/README.md \
    "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$app_id.svg" "share/icons/hicolor/48x48/apps/$app_id.png" \
    "share/icons/hicolor/256x256/apps/$app_id.png" share/doc/norvalo/copyright; do
    [[ -f "$prefix/$file" ]] || fail "$file not installed"
done
for program in norvalo afaplan; do
    [[ -L "$prefix/bin/$program" ]] || fail "bin/$program is not a link"
    [[ "$(readlink -f "$prefix/bin/$program")" == "$(readlink -f "$prefix/lib/norvalo/$program")" ]] ||
        fail "bin/$program does not lead to lib/norvalo/$program"
done
# The library is found beside the program, never in the build tree.
# The build tree's marker would make the installed program write into its own directory.
[[ ! -e "$prefix/lib/norvalo/.norvalo-build-tree" ]] || fail "the build tree's marker was installed"
rpath=$(readelf -d "$prefix/lib/norvalo/norvalo" | sed -n 's/.*R\(UN\)\?PATH.*\[\(.*\)\]/\2/p')
[[ "$rpath" == '$ORIGIN' ]] || fail "norvalo's library path is '$rpath', not \$ORIGIN"
out=$("$prefix/bin/afaplan" --version) || fail "afaplan --version failed"
[[ "$out" == "afaplan $version" ]] || fail "afaplan --version printed '$out'"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo names another version"

desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop entry invalid"
grep -qx "Exec=norvalo --verzeichnis" "$prefix/share/applications/$app_id.desktop" ||
    fail "the desktop entry has no action that opens the register"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "metainfo invalid"
((failed == 0)) && echo "ok: installed layout, links and desktop files"
exit $failed
