#!/usr/bin/env bash
# Installs into a temporary prefix, makes the program directory read-only and
# runs the installed program in a virtual X display as an unprivileged user
# (root would ignore the permissions): "Jahr setzen" survives a restart, and a
# print reaches the PDF file. Then the same as root in a writable program
# directory, which must stay as installed. Needs root; skipped without.
# Usage: install_readonly.sh CMAKE BUILD-DIR XVFB-RUN MAIN-WINDOW-FUNCTIONS DIALOG-LAYOUT
set -euo pipefail
if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: needs root, to run the installed program as a user who cannot write its directory"
    exit 77
fi
cmake=$1 build=$2 xvfb_run=$3 functions=$4 layout=$5
user=nobody group=nogroup
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
"$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log"
chmod -R a-w "$work/prefix"
shipped=$(sha256sum <"$work/prefix/lib/norvalo/AfA-Tabelle.dbd")

# The user's side: the scripts (the checkout may be closed to that user) and a home.
cp "$(dirname "${BASH_SOURCE[0]}")/installed_program_e2e.sh" "$functions" "$work/"
cp "$layout" "$work/dialog_layout.sh"
unset NORVALO_DIALOG_LAYOUT
mkdir "$work/home"
chown "$user:$group" "$work/home"
HOME=$work/home setpriv --reuid="$user" --regid="$group" --clear-groups -- \
    "$xvfb_run" -a -s "-screen 0 1600x900x24" \
    bash "$work/installed_program_e2e.sh" "$work/prefix" "$work/home"

[[ "$(sha256sum <"$work/prefix/lib/norvalo/AfA-Tabelle.dbd")" == "$shipped" ]] ||
    { echo "FAIL: the shipped asset table changed"; exit 1; }
echo "ok: the installed program keeps the user's change with the user"

# Root, whom no permission stops, in a program directory it may write: the
# installed program still writes nothing there.
chmod -R u+w "$work/prefix"
listing() { (cd "$work/prefix" && find . -printf '%M %s %p\n' | sort && find . -type f -exec sha256sum {} + | sort); }
before=$(listing)
mkdir "$work/roothome"
HOME=$work/roothome "$xvfb_run" -a -s "-screen 0 1600x900x24" \
    bash "$work/installed_program_e2e.sh" "$work/prefix" "$work/roothome"
after=$(listing)
[[ "$after" == "$before" ]] ||
    { echo "FAIL: root's run changed the program directory"; diff <(echo "$before") <(echo "$after"); exit 1; }
echo "ok: run as root, the installed program writes nothing into its directory"
