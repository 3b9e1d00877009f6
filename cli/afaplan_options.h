#pragma once

#include "calc/write_off_choice.h"

#include <optional>
#include <string>
#include <vector>

enum class OutputFormat { Text, Csv, Json };

struct AfaplanOptions {
    std::string date;
    std::string amount;
    std::string years;
    bool gross = false;
    std::optional<std::string> vat;
    bool linear = false;
    bool memo = true;
    bool immovable = false;
    OutputFormat format = OutputFormat::Text;
    bool hintsOnly = false; // --hinweise: the hints on the law, no schedule
    // By the law of the date of acquisition unless --ohne-rechtsstand (the
    // plain rule); --rechtsstand says so explicitly.
    bool byLaw = true;
    std::string assetNumber; // --anlagegut: the asset type's number in the asset table
    bool software = false;   // --software: software, with the computers' one-year life
    std::optional<WriteOffChoice> writeOff; // --art afa|gwg|sammelposten
    bool help = false;
    bool version = false; // --version: the program's version, nothing else
};

// Reads the command line; on a mistake returns nullopt and sets `error` to
// a German message.
std::optional<AfaplanOptions> ParseAfaplanOptions(const std::vector<std::string>& args,
                                                  std::string* error);

extern const char* const kAfaplanUsage;
