#!/usr/bin/env bash
# Starts the real program from a copy of its program directory in a virtual X
# display, picks an asset type in the alphabetical list with the keyboard,
# types a date and an amount, prints through the print dialog into a PDF file
# and checks the printed rows against afaplan's figures.
# Usage: norvalo_print_e2e.sh PROGRAM-DIR AFAPLAN   (run inside xvfb-run)
set -euo pipefail
source_dir=$1
afaplan=$2
work=$(mktemp -d)
pid=
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/main_window.sh"

mkdir -p "$work/program" "$work/home" "$work/config"
for file in norvalo libkalmir.so AfA-Tabelle.dbd Steuersaetze.dbd berechnung1.dat; do
    cp "$source_dir/$file" "$work/program/"
done
export HOME=$work/home XDG_CONFIG_HOME=$work/config LC_ALL=C TZ=Europe/Berlin
printf '[MAIN]\nBRUTTO=0\n' >"$XDG_CONFIG_HOME/norvalo.INI"

cd "$work/home"
"$work/program/norvalo" &
pid=$!
wait_for_main_window

pick_car
click_control 1009 # date
xdotool type --delay 40 "01.07.2006"
click_control 1012 # amount
xdotool type --delay 40 "10000"
print_to_pdf
close_with_escape

expect_printed_rows "$afaplan" --date 01.07.2006 --amount 10000 --years 6
pdftotext -layout "$pdf" - | grep -q "AfaPlan" || { echo "FAIL: no title printed"; exit 1; }
