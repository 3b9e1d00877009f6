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
    // "Nach Rechtsstand rechnen" checked: on for a new settings file, so that
    // a first plan follows the law of its date.
    int byLaw = 1;
    int assetType = -1; // record id of the chosen asset type; -1 for none
};

// Reads the ten keys; absent keys give the defaults above.
MainSettings ReadMainSettings(const platform::ProfileFile& profile);

// Writes the ten keys (into the profile's memory; the caller saves).
void WriteMainSettings(platform::ProfileFile& profile, const MainSettings& settings);

// The VAT choice to save: the entry the window shows, or, when it shows none
// (the VAT table missing, or shorter than the saved index), `savedIndex`, the
// choice read at start. An empty choice is never saved over the user's.
int VatIndexToSave(int shownIndex, int savedIndex);

// The asset type to save: the one the window shows, or `savedId`, the one read
// at start, when the window's list of asset types is empty (no asset table or
// no record-store library) and so could show none.
int AssetTypeToSave(int shownId, int savedId, bool listFilled);
