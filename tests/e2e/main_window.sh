# Shell functions the end-to-end scripts share; source it after starting the
# program in the background with its process id in $pid.

# Waits for the main window; sets $wid and the window's WIDTH and HEIGHT.
wait_for_main_window() {
    wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^Norvalo Version 1.0$" |
        head -n 1) || true
    [[ -n "$wid" ]] || { echo "FAIL: no window appeared"; exit 1; }
    eval "$(xdotool getwindowgeometry --shell "$wid")"
}

# Clicks a point of the window given in dialog units (the window is 667 x 346).
click_dialog_units() {
    xdotool mousemove --window "$wid" $(($1 * WIDTH / 667)) $(($2 * HEIGHT / 346)) click 1
    sleep 0.5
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
    click_dialog_units 234 37 # the alphabetical list
    xdotool type --delay 80 "Personenkraftwagen"
    xdotool key Return
    sleep 0.5
}

# Clicks "Drucken..." and prints into a PDF file: the print dialog opens over the
# window with the keyboard focus on "Print", and Return prints into the file it
# offers, $HOME/AfaPlan.pdf. Sets $pdf once the file is written.
print_to_pdf() {
    click_dialog_units 435 110 # "Drucken..."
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
