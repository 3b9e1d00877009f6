# Shell functions the end-to-end scripts share; source it after starting the
# program in the background with its process id in $pid.

# The window's caption, size and control rectangles as the build wrote them
# (MAIN_CAPTION, DIALOG_WIDTH, DIALOG_HEIGHT, CONTROL_<id>); a copy beside this
# file when NORVALO_DIALOG_LAYOUT does not name one.
source "${NORVALO_DIALOG_LAYOUT:-$(dirname "${BASH_SOURCE[0]}")/dialog_layout.sh}"

# Waits for the main window; sets $wid and the window's WIDTH and HEIGHT.
wait_for_main_window() {
    wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^${MAIN_CAPTION}$" |
        head -n 1) || true
    [[ -n "$wid" ]] || { echo "FAIL: no window appeared"; exit 1; }
    eval "$(xdotool getwindowgeometry --shell "$wid")"
}

# Clicks a point of the window given in dialog units.
click_dialog_units() {
    xdotool mousemove --window "$wid" $(($1 * WIDTH / DIALOG_WIDTH)) \
        $(($2 * HEIGHT / DIALOG_HEIGHT)) click 1
    sleep 0.5
}

# Clicks the control with the id ID: click_control ID [DX DY], DX and DY in
# dialog units from its top left corner; its middle without them.
click_control() {
    local rect=CONTROL_$1 x y width height
    read -r x y width height <<<"${!rect:?no control $1}"
    click_dialog_units $((x + ${2:-width / 2})) $((y + ${3:-height / 2}))
}

# Closes the window with Escape and checks that the program ends cleanly.
close_with_escape() {
    xdotool key Escape
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && { echo "FAIL: Escape did not close the window"; exit 1; }
    wait "$pid" || { echo "FAIL: the program ended with an error"; exit 1; }
    pid=
}

# Picks "Personenkraftwagen" in the alphabetical list with the keyboard.
pick_car() {
    click_control 1010 # the alphabetical list
    xdotool type --delay 80 "Personenkraftwagen"
    xdotool key Return
    sleep 0.5
}

# Clicks "Drucken..." and prints into a PDF file: the print dialog opens over the
# window with the keyboard focus on "Print", and Return prints into the file it
# offers, $HOME/AfaPlan.pdf. Sets $pdf once the file is written.
print_to_pdf() {
    click_control 1049 # "Drucken..."
    sleep 2
    [[ -n "${E2E_SHOT:-}" ]] && import -window root "$E2E_SHOT"
    xdotool key Return
    pdf=$HOME/AfaPlan.pdf
    for attempt in $(seq 150); do
        [[ -s "$pdf" ]] && break
        ((attempt == 50)) && xdotool key Return # the dialog came up late
        sleep 0.2
    done
    [[ -s "$pdf" ]] || { echo "FAIL: no PDF written to $pdf"; ls -la "$HOME"; exit 1; }
    sleep 0.5
}

# Checks the rows printed into $pdf against afaplan's for the same inputs:
# expect_printed_rows AFAPLAN --date ... (without --format).
expect_printed_rows() {
    local printed expected
    # In the columns of the list ("30.00 %" printed as a percentage).
    printed=$(pdftotext -layout "$pdf" - | sed 's/ %//' |
        awk '$1 ~ /^20[0-9][0-9]$/ {print $1";"$2";"$3";"$4";"$5";"$6}')
    expected=$("$@" --format csv | tail -n +2)
    if [[ "$printed" != "$expected" ]]; then
        echo "FAIL: printed rows differ"
        diff <(echo "$expected") <(echo "$printed") || true
        exit 1
    fi
    echo "ok: $(echo "$printed" | wc -l) rows printed as computed"
}
