#pragma once
// The readable source of the asset table (afa-tabelle-av.tsv, described in QUELLE.md):
// reading it strictly, so that a mistake stops the build with its line instead of
// dropping or misplacing a row, and turning it into the record store's exchange format.

#include <istream>
#include <string>
#include <variant>
#include <vector>

struct AssetTableRow {
    int line = 0;       // line in the source file, from 1
    std::string number; // official number ("3.4.2.1"), empty when unknown
    std::string parent; // number of the heading above, empty for a section
    std::string name;
    std::string years; // empty for a heading
    std::string rate;
    std::string remark;
    std::string movable;
    std::string evidence; // "belegt", "teilbelegt" or "unbelegt"

    bool IsHeading() const { return years.empty(); }
};

struct AssetTableError {
    int line = 0;
    std::string message; // German, for the build log
};

using AssetTableRows = std::vector<AssetTableRow>;

std::variant<AssetTableRows, AssetTableError> ReadAssetTableSource(std::istream& in);

// Headings become categories named "Nr Bezeichnung", entries become records with the
// fields Nr, Bezeichnung, Jahre, Satz, Bemerkung, Beweglich, Beleg (asset_field in
// kalmir/table_fields.h).
std::string AssetTableAsExchange(const AssetTableRows& rows);

// The entries per section and evidence level, and the headings per level, as the
// Markdown table that QUELLE.md shows.
std::string EvidenceCountTable(const AssetTableRows& rows);
