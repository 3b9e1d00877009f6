#pragma once

// Qt ends a program that cannot open its display with an abort and an English
// message that suggests reinstalling. While a DisplayGuard lives (around the
// construction of the application object), such an end says in German that
// no display was found and exits with status 1 instead. Qt's other messages
// of that time are held back and passed on when the guard ends.
class DisplayGuard {
public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
};

// True when the environment names a display (DISPLAY, WAYLAND_DISPLAY) or a
// Qt platform of its own (QT_QPA_PLATFORM).
bool DisplayNamed();

// Writes the German "no display" message to the standard error stream.
void ReportNoDisplay();
