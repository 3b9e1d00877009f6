#pragma once

#include <string>

namespace platform {
class ProfileFile;
}

// The last inputs of the main window, kept in the settings file between runs
// (section "MAIN").
struct MainSettings {
    int memo = 1;     // "Erinnerungswert buchen" checked
    int vatIndex = 1; // index in the VAT combo; -1 for none
    int gross = 1;    // "Brutto" checked
    std::string amount;
    std::string date;
    int linear = 0;  // "Linear abschreiben" checked
    int movable = 1; // "Bewegliches Wirtschaftsgut" checked
    std::string years;
    int byLaw = 0; // "Nach Rechtsstand rechnen" checked
};

// Reads the nine keys; absent keys give the defaults above.
MainSettings ReadMainSettings(const platform::ProfileFile& profile);

// Writes the nine keys (into the profile's memory; the caller saves).
void WriteMainSettings(platform::ProfileFile& profile, const MainSettings& settings);
