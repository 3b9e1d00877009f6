#pragma once
// A year of a small register with every kind of asset, as the year figures
// hand it to the outputs, and helpers to read the files back.

#include "register/export/year_postings.h"

#include <QDateTime>
#include <QTimeZone>

#include <numeric>
#include <string>
#include <vector>

namespace fixture {

constexpr int kYear = 2025;

// Figures worked out by hand (net amounts):
// - A-0001 laptop, 1,500.00 from 10.09.2025 over 3 years straight-line:
//   4 months = 1,500.00 × 4 / 36 = 166.67;
// - A-0002 car, 30,000.00 from October 2022 over 6 years, sold 15.08.2025
//   for 16,000.00: AfA of 8 months 5,000.00 × 8 / 12 = 3,333.33, remaining
//   book value 30,000.00 − 1,250.00 (2022, 3 months) − 2 × 5,000.00
//   − 3,333.33 = 15,416.67, below the proceeds: a gain;
// - A-0003 desk chair, GWG 720.00 written off at once;
// - A-0004 shelf, pool item of 2025: no line of its own;
// - A-0005 software licence, intangible, 3,000.00 over 3 years from
//   01.01.2024: 1,000.00;
// - A-0006 lathe, scrapped 31.03.2025 without proceeds: AfA 3 months
//   2,400.00 × 3 / 12 = 600.00, remaining book value 4,200.00: a loss;
// - pools: 2025 (1,850.00 / 5 = 370.00) and 2021 (its fifth year, the rest
//   1,000.04 − 4 × 200.01 = 200.00).
inline std::vector<AssetYearFigures> Assets() {
    return {
        {"A-0001", "Laptop \"Pro\" 14", AssetGroup::Office, AssetKind::Ordinary, 16667,
         std::nullopt, 0, 0},
        {"A-0002", "Kombi Dienstwagen", AssetGroup::Vehicles, AssetKind::Ordinary, 333333, 20250815,
         1541667, 1600000},
        {"A-0003", "Bürostuhl Ergonomie", AssetGroup::Office, AssetKind::LowValue, 72000,
         std::nullopt, 0, 0},
        {"A-0004", "Regal", AssetGroup::Office, AssetKind::Pool, 0, std::nullopt, 0, 0},
        {"A-0005", "Lizenz Konstruktionsprogramm", AssetGroup::Intangible, AssetKind::Ordinary,
         100000, std::nullopt, 0, 0},
        {"A-0006", "Drehbank", AssetGroup::OtherMovable, AssetKind::Ordinary, 60000, 20250331,
         420000, 0},
    };
}

inline std::vector<PoolRelease> Pools() {
    return {{2025, 37000}, {2021, 20000}};
}

inline std::vector<Posting> Postings(bool lowValue = true) {
    return PostingsOfYear(Assets(), Pools(), {kYear, lowValue});
}

inline Cents Total(const std::vector<Posting>& postings) {
    return std::accumulate(postings.begin(), postings.end(), Cents{0},
                           [](Cents sum, const Posting& p) { return sum + p.amount; });
}

inline QDateTime Created() {
    return QDateTime(QDate(2026, 1, 30), QTime(14, 4, 40, 439), QTimeZone::systemTimeZone());
}

// The lines of a file without their CR LF.
inline std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        lines.push_back(bytes.substr(start, end - start));
        start = end == std::string::npos ? bytes.size() : end + 2;
    }
    return lines;
}

} // namespace fixture
