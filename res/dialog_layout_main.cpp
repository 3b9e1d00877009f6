// Writes the main window's caption and control rectangles (dialog units, as
// laid out: a drop-down list closed) as shell assignments, for the scripts
// that drive the real window with xdotool:
//   MAIN_CAPTION='Norvalo Version 1.0'
//   DIALOG_WIDTH=667
//   DIALOG_HEIGHT=346
//   CONTROL_1009='377 29 50 14'   (x y width height; controls with an id only)
// Usage: norvalo_dialog_layout OUTPUT
#include "res/main_dialog_template.h"

#include <cstdio>
#include <string>

namespace {

// Single-quoted for the shell; the captions hold no quote, and a quote would
// end the quoting, so refuse it rather than write a wrong file.
bool ShellQuoted(const char* text, std::string& out) {
    out = "'";
    for (const char* c = text; *c; ++c) {
        if (*c == '\'')
            return false;
        out += *c;
    }
    out += "'";
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: norvalo_dialog_layout OUTPUT\n");
        return 2;
    }
    const platform::DialogTemplate& dialog = kMainDialogTemplate;
    std::string caption;
    if (!ShellQuoted(dialog.caption, caption)) {
        std::fprintf(stderr, "norvalo_dialog_layout: a quote in the caption\n");
        return 1;
    }
    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "# The main window as laid out, written from its dialog template.\n");
    std::fprintf(out, "MAIN_CAPTION=%s\nDIALOG_WIDTH=%d\nDIALOG_HEIGHT=%d\n", caption.c_str(),
                 dialog.width, dialog.height);
    for (const platform::ControlTemplate& control : dialog.controls) {
        if (control.id < 0)
            continue;
        const bool dropDown = control.kind == platform::ControlKind::DropDownList ||
                              control.kind == platform::ControlKind::SortedDropDownList;
        const int height = dropDown ? platform::kClosedDropDownListHeight : control.height;
        std::fprintf(out, "CONTROL_%d='%d %d %d %d'\n", control.id, control.x, control.y,
                     control.width, height);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
