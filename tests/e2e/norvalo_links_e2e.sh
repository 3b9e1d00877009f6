#!/usr/bin/env bash
# Starts the real program in a virtual X display with a test browser
# registered as the desktop's handler for web addresses, clicks link 2000 and
# the banner picture, and checks that the browser was started once for each,
# with the expected address as its one argument.
# Usage: norvalo_links_e2e.sh PATH-TO-norvalo   (run inside xvfb-run)
set -euo pipefail
program=$1
work=$(mktemp -d)
pid=
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/main_window.sh"

export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CONFIG_DIRS=$work/none XDG_DATA_DIRS=$work/none
export LC_ALL=C TZ=Europe/Berlin
unset BROWSER XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/applications"

# The test browser writes each start's arguments on one line.
opened=$work/opened.log
cat >"$work/test-browser" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$*" >>"$opened"
SCRIPT
chmod +x "$work/test-browser"
cat >"$XDG_DATA_HOME/applications/norvalo-test-browser.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Test browser
Exec=$work/test-browser %u
ENTRY
cat >"$XDG_CONFIG_HOME/mimeapps.list" <<LIST
[Default Applications]
x-scheme-handler/http=norvalo-test-browser.desktop
x-scheme-handler/https=norvalo-test-browser.desktop
LIST

# Waits until the browser has been started N times.
wait_for_starts() {
    for _ in $(seq 100); do
        [[ -f "$opened" && $(wc -l <"$opened") -ge $1 ]] && return 0
        sleep 0.1
    done
    echo "FAIL: the browser was started $(cat "$opened" 2>/dev/null | wc -l) times, expected $1"
    exit 1
}

"$program" &
pid=$!
wait_for_main_window
started=$SECONDS

click_control 2000 11 7 # link 2000, on its text
wait_for_starts 1

# The first banner of the list replaces the first picture after 3 s and stays 8 s.
sleep $((4 - (SECONDS - started) > 0 ? 4 - (SECONDS - started) : 0))
click_control 1042 23 148 # the banner picture
wait_for_starts 2
sleep 1 # anything else would have been started by now
close_with_escape

expected="https://www.bundesfinanzministerium.de/Web/DE/Themen/Steuern/Steuerverwaltungu-Steuerrecht/Betriebspruefung/AfA_Tabellen/afa_tabellen.html
https://www.gesetze-im-internet.de/estg/__7.html"
if [[ "$(cat "$opened")" != "$expected" ]]; then
    echo "FAIL: the browser was started with"
    cat "$opened"
    echo "expected"
    echo "$expected"
    exit 1
fi
echo "ok: link 2000 and the banner opened their addresses in the registered browser"
