#include "register/store/iso_day.h"

#include <cstdio>

std::string IsoDay(RegisterDay day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10000 % 10000, day / 100 % 100,
                  day % 100);
    return text;
}

std::optional<RegisterDay> DayFromIso(std::string_view iso) {
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-')
        return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < iso.size(); ++i) {
        if (i == 4 || i == 7)
            continue;
        if (iso[i] < '0' || iso[i] > '9')
            return std::nullopt;
        value = value * 10 + (iso[i] - '0');
    }
    return value;
}
