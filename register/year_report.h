#pragma once

#include "register/asset.h"
#include "register/asset_years.h"
#include "register/form_table.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One asset held on some day of the year. `asset` points into the span the
// report was made from.
struct RegisterRow {
    const Asset* asset = nullptr;
    AssetYear figures;
    std::optional<Cents> gainOrLoss; // proceeds − remaining book value
};

// A line of the Anlagenspiegel: cost, accumulated depreciation and book
// values at the start and end of the year.
struct SpiegelLine {
    Cents costStart = 0;
    Cents costAdditions = 0;
    Cents costDisposals = 0;
    Cents costEnd = 0;
    Cents depreciationStart = 0; // accumulated
    Cents depreciationOfYear = 0;
    Cents depreciationOnDisposals = 0;
    Cents depreciationEnd = 0;
    Cents bookStart = 0;
    Cents bookDisposals = 0; // remaining book values that left
    Cents bookEnd = 0;
};

// The columns of one group of the Anlage AVEÜR (ordinary, one-year and
// electric-vehicle depreciation; low-value assets and pools are not in them).
struct AveuerGroupFigures {
    Cents cost = 0; // of the assets held on some day of the year
    Cents bookStart = 0;
    Cents additions = 0;
    Cents special = 0; // § 7g: not recorded, always 0.00
    Cents depreciation = 0;
    Cents disposals = 0;
    Cents bookEnd = 0;
};

// One pool (§ 6 Abs. 2a EStG) in the year of the report.
struct PoolYearFigures {
    int formedIn = 0;
    int yearIndex = 0; // 0: formed in the year of the report
    Cents total = 0;
    Cents bookStart = 0;
    Cents release = 0;
    Cents bookEnd = 0;
};

// The AfA lines of the Anlage EÜR.
struct EuerLines {
    Cents afaMovable = 0;         // = AVEÜR vehicles + office + other movables
    Cents afaIntangible = 0;      // = AVEÜR intangibles
    Cents lowValue = 0;           // GWG written off at once
    Cents poolRelease = 0;        // = the pools' releases
    Cents disposalBookValues = 0; // = the AVEÜR disposal columns
    Cents proceeds = 0;
};

constexpr std::string_view kUncheckedKennzahl = "Kennzahl ungeprüft";
constexpr std::string_view kNotRecorded = "nicht erfasst";

// A form field with its amount. Unchecked fields are shown under their group
// as "Kennzahl ungeprüft"; § 7g fields are 0.00 and "nicht erfasst".
struct KennzahlFigure {
    const FormField* field = nullptr;
    std::string_view group; // "Anlage EÜR", an AVEÜR group's caption, "Sammelposten"
    Cents amount = 0;
    bool notRecorded = false;
};

constexpr std::size_t kGroupCount = 4;

struct YearReport {
    int year = 0;
    std::vector<RegisterRow> rows;
    std::array<SpiegelLine, kGroupCount> spiegelGroups{}; // by AssetGroup
    SpiegelLine spiegelPools;
    SpiegelLine spiegelTotal;
    std::array<AveuerGroupFigures, kGroupCount> aveuerGroups{}; // by AssetGroup
    std::vector<PoolYearFigures> pools; // the pools formed in year−4..year, oldest first
    EuerLines euer;
    // § 6 Abs. 2 Satz 4 EStG: low-value assets of the year above 150 EUR
    // (from 2010) or 250 EUR (from 2018) net, with date and cost.
    std::vector<const Asset*> lowValueList;
    std::vector<KennzahlFigure> kennzahlen;
    std::vector<std::string> hints;
};

// The figures of `year` for `assets`. Totals are sums of the per-asset cents;
// the pools' figures their own releases.
YearReport ComputeYearReport(std::span<const Asset> assets, int year, const FormTable& forms);

// What of the report's identities does not hold (empty when all hold): for
// every line, end = start + additions − depreciation − disposals; for every
// asset, what it accounts for is depreciated, left or on the books; each EÜR
// line equals its AVEÜR total.
std::vector<std::string> ReportIdentityFaults(const YearReport& report);
