#!/usr/bin/env bash
# Starts the real program in a virtual X display, types a date and an amount
# with the keyboard, closes it with Escape and checks what it saved.
# Usage: norvalo_e2e.sh PATH-TO-norvalo   (run inside xvfb-run)
set -euo pipefail
program=$1
work=$(mktemp -d)
pid=
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/main_window.sh"

export XDG_CONFIG_HOME=$work/config
export LC_ALL=C TZ=Europe/Berlin
mkdir -p "$XDG_CONFIG_HOME"

"$program" &
pid=$!
wait_for_main_window

click_control 1012 # amount
xdotool type --delay 40 "10000"
click_control 1009 # date: the amount field loses the focus
xdotool type --delay 40 "01.07.2006"
sleep 0.3
close_with_escape

settings=$XDG_CONFIG_HOME/norvalo.INI
[[ -f "$settings" ]] || { echo "FAIL: no settings file written"; exit 1; }
failed=0
expect() {
    if grep -qxF "$1" "$settings"; then
        echo "ok: $1"
    else
        echo "FAIL: expected line '$1' in $settings"
        failed=1
    fi
}
expect "BETRAG = 10000,00"
expect "DATUM = 01.07.2006"
expect "MEMO = 1"
expect "BRUTTO = 1"
((failed == 0)) || { cat "$settings"; exit 1; }
