#pragma once
// Checks a booking batch against the format description, as far as the
// register writes it: line ends, character set, the header's 31 fields, the
// column line, and in every booking line the fields the register fills (and
// that all others are empty).

#include <string>
#include <string_view>
#include <vector>

struct DatevFinding {
    int line = 0;  // from 1; 0 for the file as a whole
    int field = 0; // from 1; 0 for the line as a whole
    std::string reason;
};

std::vector<DatevFinding> ValidateDatevBatch(std::string_view bytes);
