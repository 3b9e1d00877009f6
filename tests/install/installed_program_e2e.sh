#!/usr/bin/env bash
# Runs the installed program twice from its read-only program directory: sets
# the useful life of an asset type with "Jahr setzen" and prints the schedule
# into a PDF file, then, after a restart, finds the new useful life again.
# Usage: installed_program_e2e.sh PREFIX HOME   (run inside xvfb-run, as a user
# who cannot write PREFIX)
set -euo pipefail
prefix=$1
pid=
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/main_window.sh"

export HOME=$2 LC_ALL=C TZ=Europe/Berlin
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$HOME/runtime
mkdir -p "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
settings=$XDG_CONFIG_HOME/norvalo.INI
printf '[MAIN]\nBRUTTO=0\n' >"$settings"
cd "$HOME"

start() {
    "$prefix/bin/norvalo" &
    pid=$!
    wait_for_main_window
}
set_years_field() {
    click_control 1003 # the useful life
    xdotool key ctrl+a
    xdotool type --delay 40 "$1"
}

start
pick_car
set_years_field 9
click_control 1002 # "Jahr setzen"
click_control 1009 # date
xdotool type --delay 40 "01.07.2006"
click_control 1012 # amount
xdotool type --delay 40 "10000"
print_to_pdf
set_years_field 2 # what the field holds at the close is saved; the table keeps 9
close_with_escape

[[ -f "$XDG_DATA_HOME/norvalo/AfA-Tabelle.dbd" ]] ||
    { echo "FAIL: no user's copy of the asset table"; exit 1; }
[[ -f "$XDG_CACHE_HOME/norvalo/AfA-Plan-Druck.dbd" ]] ||
    { echo "FAIL: no print table in the cache"; exit 1; }
expect_printed_rows "$prefix/bin/afaplan" --date 01.07.2006 --amount 10000 --years 9

start
pick_car # copies the asset type's useful life into the field
close_with_escape
grep -qxF "JAHRE = 9" "$settings" ||
    { echo "FAIL: the useful life set before the restart is lost"; cat "$settings"; exit 1; }
echo "ok: \"Jahr setzen\" survived the restart"
