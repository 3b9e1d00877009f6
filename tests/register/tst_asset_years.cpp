/*
 * Checks the yearly rows that AssetYearsOf and AssetYearIn produce for an asset by turning each
 * AssetYear into strings and comparing them with worked tables. Helpers build assets through the
 * shared Request and Resolved support and attach an optional disposal afterwards. years_data lists
 * straight-line, declining, low-value, one-year, electric-vehicle, takeover and pool cases, each
 * with the last year to compute up to. years compares whole tables, so a changed column or an
 * extra or missing year fails. The last test requires AssetYearIn to return exactly the matching
 * row of the full table, and no row outside the holding years.
 */
#include "register/asset_years.h"

#include "register_test_support.h"

#include <QTest>

using Rows = QList<QStringList>;
// Both types must be registered as metatypes so QTest::addColumn and QFETCH can carry them as test
// data columns.
Q_DECLARE_METATYPE(Asset)
Q_DECLARE_METATYPE(Rows)

namespace {

// Year, book value at start, addition, depreciation, disposal value, book
// value at end, proceeds ("-" without), status.
Rows RowsOf(const std::vector<AssetYear>& years) {
    // Strings rather than structs make a QCOMPARE failure show readable values and also pin the
    // two-decimal rendering, e.g. a basis of 1200000 appears as 12000.00.
    Rows rows;
    for (const AssetYear& y : years)
        rows << QStringList{QString::number(y.year),
                            Amount(y.bookStart),
                            Amount(y.addition),
                            Amount(y.depreciation),
                            Amount(y.disposalValue),
                            Amount(y.bookEnd),
                            y.proceeds ? Amount(*y.proceeds) : QString("-"),
                            QString::fromUtf8(StatusWord(y.status))};
    return rows;
}

// 12,000.00 over 3 years straight-line from 15.03.2022 (an intangible, so
// straight-line by § 7 Abs. 1 EStG): 3,333.33 (10 of 36 months), 4,000.00,
// 4,000.00 and the rest 666.67 in the 2 months of 2025.
Asset License(std::optional<Disposal> disposal = std::nullopt, bool monthCounts = true) {
    // Acquired 15.03.2022 with March counting, so 2022 has March to December, 12,000.00 × 10/36 =
    // 3,333.33, and the last 2 of the 36 months fall in 2025.
    AssetRequest request = Request("Lizenz", 20220315, 1200000, RequestedKind::Ordinary, 3);
    // Set before Resolved, because the resolved asset is built from the request and every License
    // case expects straight-line amounts.
    request.group = AssetGroup::Intangible;
    RegisterSettings settings;
    // AssetYearsOf takes no settings, so this choice reaches it only through the asset that
    // Resolved builds.
    settings.disposalMonthCounts = monthCounts;
    Asset asset = Resolved(request, PoolChoice::Open, settings);
    // The disposal is attached after resolving, so every disposal case starts from the same
    // resolved plan.
    asset.disposal = disposal;
    return asset;
}

// A sale with its date, kind and proceeds in cents, e.g. 1100000 for 11,000.00.
Disposal Sold(RegisterDay date, Cents proceeds) {
    return {date, DisposalKind::Sale, proceeds};
}

// 10,000.00 from 01.07.2025 over 10 years declining, 30 % (§ 7 Abs. 2 EStG
// i. d. F. vom 14.07.2025): 1,500.00 for 6 months, then 30 % of 8,500.00.
Asset Machine(Cents basis, std::optional<Disposal> disposal, bool monthCounts = true) {
    RegisterSettings settings;
    settings.disposalMonthCounts = monthCounts;
    // Basis is a parameter so the tie cases can use 1,234.50; for 10,000.00 the first year is
    // 10,000.00 × 30 % × 6/12 = 1,500.00.
    Asset asset = Resolved(Request("Maschine", 20250701, basis, RequestedKind::Ordinary, 10),
                           PoolChoice::Open, settings);
    asset.disposal = disposal;
    return asset;
}

// Sets the table number on the request before resolving; the one-year computer and the electric
// vehicle cases use it.
Asset WithTableNumber(AssetRequest request, const char* number) {
    request.tableNumber = number;
    return Resolved(request);
}

} // namespace

class TestAssetYears : public QObject {
    Q_OBJECT
private slots:
    void years_data();
    void years();
    void yearInIsTheSameRowAndNothingOutsideTheHoldingYears();
};

// Each case gives an asset, the last year to compute up to and the expected rows; cases with a
// disposal pass 2030 yet stop at the disposal year, so no rows follow a disposal.
void TestAssetYears::years_data() {
    QTest::addColumn<Asset>("asset");
    QTest::addColumn<int>("lastYear");
    QTest::addColumn<Rows>("expected");

    // Without a disposal the rows run to lastYear: the plan ends in 2025, and 2026 still appears
    // with zeros and status abgeschrieben.
    QTest::newRow("straight-line without disposal")
        << License() << 2026
        << Rows{{"2022", "0.00", "12000.00", "3333.33", "0.00", "8666.67", "-", "läuft"},
                {"2023", "8666.67", "0.00", "4000.00", "0.00", "4666.67", "-", "läuft"},
                {"2024", "4666.67", "0.00", "4000.00", "0.00", "666.67", "-", "läuft"},
                {"2025", "666.67", "0.00", "666.67", "0.00", "0.00", "-", "abgeschrieben"},
                {"2026", "0.00", "0.00", "0.00", "0.00", "0.00", "-", "abgeschrieben"}};

    // R 7.4 Abs. 8 EStR: the year of disposal up to the disposal; the month
    // of disposal counts in full, or not at all with the setting.
    QTest::newRow("first year, August counts: 6 of 36 months")
        << License(Sold(20220810, 1100000)) << 2030
        << Rows{{"2022", "0.00", "12000.00", "2000.00", "10000.00", "0.00", "11000.00",
                 "ausgeschieden"}};
    // With August not counting, March to July is 5 months: 12,000.00 × 5/36 = 1,666.67, and the
    // disposal value is 12,000.00 − 1,666.67 = 10,333.33.
    QTest::newRow("first year, August does not count: 5 of 36 months")
        << License(Sold(20220810, 1100000), false) << 2030
        << Rows{{"2022", "0.00", "12000.00", "1666.67", "10333.33", "0.00", "11000.00",
                 "ausgeschieden"}};
    // January to May is 5 of 36 months, 1,666.67, so the disposal value is 8,666.67 − 1,666.67 =
    // 7,000.00; proceeds of 0 show as 0.00, not as -.
    QTest::newRow("middle year, May counts: 5 of 36 months")
        << License(Sold(20230520, 0)) << 2030
        << Rows{{"2022", "0.00", "12000.00", "3333.33", "0.00", "8666.67", "-", "läuft"},
                {"2023", "8666.67", "0.00", "1666.67", "7000.00", "0.00", "0.00", "ausgeschieden"}};
    // 12,000.00 × 4/36 = 1,333.33 and the rest 7,333.34 goes to the disposal value, so book start
    // always equals depreciation plus disposal value.
    QTest::newRow("middle year, May does not count: 4 of 36 months")
        << License(Sold(20230520, 0), false) << 2030
        << Rows{{"2022", "0.00", "12000.00", "3333.33", "0.00", "8666.67", "-", "läuft"},
                {"2023", "8666.67", "0.00", "1333.33", "7333.34", "0.00", "0.00", "ausgeschieden"}};
    // A January sale with the month not counting leaves zero months, so the whole 8,666.67 becomes
    // the disposal value.
    QTest::newRow("middle year, January does not count: nothing")
        << License(Sold(20230131, 0), false) << 2030
        << Rows{{"2022", "0.00", "12000.00", "3333.33", "0.00", "8666.67", "-", "läuft"},
                {"2023", "8666.67", "0.00", "0.00", "8666.67", "0.00", "0.00", "ausgeschieden"}};
    // Both months of 2025 count, so the rest 666.67 is written off in full; the status is
    // ausgeschieden because of the sale, although the book value reaches 0.00 either way.
    QTest::newRow("last year, February counts: the whole rest")
        << License(Sold(20250215, 50000)) << 2030
        << Rows{{"2022", "0.00", "12000.00", "3333.33", "0.00", "8666.67", "-", "läuft"},
                {"2023", "8666.67", "0.00", "4000.00", "0.00", "4666.67", "-", "läuft"},
                {"2024", "4666.67", "0.00", "4000.00", "0.00", "666.67", "-", "läuft"},
                {"2025", "666.67", "0.00", "666.67", "0.00", "0.00", "500.00", "ausgeschieden"}};
    // Only January: 12,000.00 × 1/36 = 333.33, leaving 666.67 − 333.33 = 333.34 as disposal value.
    QTest::newRow("last year, February does not count: 1 of 36 months")
        << License(Sold(20250215, 50000), false) << 2030
        << Rows{{"2022", "0.00", "12000.00", "3333.33", "0.00", "8666.67", "-", "läuft"},
                {"2023", "8666.67", "0.00", "4000.00", "0.00", "4666.67", "-", "läuft"},
                {"2024", "4666.67", "0.00", "4000.00", "0.00", "666.67", "-", "läuft"},
                {"2025", "666.67", "0.00", "333.33", "333.34", "0.00", "500.00", "ausgeschieden"}};
    // A scrapping after the plan has ended adds a 2027 row of zeros with proceeds 0.00; 2026 stays
    // abgeschrieben and the rows stop at 2027 although lastYear is 2030.
    QTest::newRow("after the plan, scrapped: nothing left")
        << License(Disposal{20270301, DisposalKind::Scrapping, 0}) << 2030
        << Rows{{"2022", "0.00", "12000.00", "3333.33", "0.00", "8666.67", "-", "läuft"},
                {"2023", "8666.67", "0.00", "4000.00", "0.00", "4666.67", "-", "läuft"},
                {"2024", "4666.67", "0.00", "4000.00", "0.00", "666.67", "-", "läuft"},
                {"2025", "666.67", "0.00", "666.67", "0.00", "0.00", "-", "abgeschrieben"},
                {"2026", "0.00", "0.00", "0.00", "0.00", "0.00", "-", "abgeschrieben"},
                {"2027", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "ausgeschieden"}};

    // A full year would be 8,500.00 × 30 % = 2,550.00; January to April is 4/12 of it, 850.00,
    // leaving 8,500.00 − 850.00 = 7,650.00.
    QTest::newRow("declining, April counts: 30 % of 8,500.00 for 4 months")
        << Machine(1000000, Sold(20260430, 800000)) << 2030
        << Rows{{"2025", "0.00", "10000.00", "1500.00", "0.00", "8500.00", "-", "läuft"},
                {"2026", "8500.00", "0.00", "850.00", "7650.00", "0.00", "8000.00",
                 "ausgeschieden"}};
    // January to March is 3/12 of 2,550.00 = 637.50, leaving 7,862.50 as disposal value.
    QTest::newRow("declining, April does not count: 3 months")
        << Machine(1000000, Sold(20260430, 800000), false) << 2030
        << Rows{{"2025", "0.00", "10000.00", "1500.00", "0.00", "8500.00", "-", "läuft"},
                {"2026", "8500.00", "0.00", "637.50", "7862.50", "0.00", "8000.00",
                 "ausgeschieden"}};
    // Ties, half away from zero: 1,234.50 × 30 % × 6/12 = 185.175, and for
    // the two months July and August 61.725.
    QTest::newRow("tie in the first year rounds up")
        << Machine(123450, std::nullopt) << 2025
        << Rows{{"2025", "0.00", "1234.50", "185.18", "0.00", "1049.32", "-", "läuft"}};
    // Sold 20.08.2025 with August counting, so July and August give 61.725, rounded to 61.73, and
    // the disposal value is 1,234.50 − 61.73 = 1,172.77.
    QTest::newRow("tie in the disposal part rounds up")
        << Machine(123450, Sold(20250820, 0)) << 2030
        << Rows{{"2025", "0.00", "1234.50", "61.73", "1172.77", "0.00", "0.00", "ausgeschieden"}};

    // § 6 Abs. 2 EStG: the whole amount at once, not cut by a disposal.
    QTest::newRow("GWG written off, sold the same year")
        <<
        [] {
            // 600.00 is written off in full although the sale follows three months later; the
            // disposal value is 0.00 and the proceeds of 100.00 are still listed.
            Asset asset = Resolved(Request("Stuhl", 20250301, 60000, RequestedKind::LowValue));
            asset.disposal = Sold(20250601, 10000);
            return asset;
        }()
        << 2030
        << Rows{{"2025", "0.00", "600.00", "600.00", "0.00", "0.00", "100.00", "ausgeschieden"}};

    // BMF-Schreiben vom 22.02.2022: the whole amount in the year of
    // acquisition; with the memo value 1.00 stays.
    QTest::newRow("computer one year with memo value")
        <<
        [] {
            // 1,500.00 less the 1.00 memo value gives 1,499.00 in 2021; 2022 keeps 1.00 with no
            // depreciation, and both years are abgeschrieben.
            AssetRequest request = Request("Notebook", 20211110, 150000, RequestedKind::OneYear);
            request.memo = true;
            return WithTableNumber(request, "6.14.3.2");
        }()
        << 2022
        << Rows{{"2021", "0.00", "1500.00", "1499.00", "0.00", "1.00", "-", "abgeschrieben"},
                {"2022", "1.00", "0.00", "0.00", "0.00", "1.00", "-", "abgeschrieben"}};

    // § 7 Abs. 2a EStG: 75/10/5/5/3/2 % of 40,000.00, the first year in full
    // although acquired in September.
    QTest::newRow("electric vehicle")
        << WithTableNumber(Request("E-Auto", 20250915, 4000000, RequestedKind::Electric), "4.2.1")
        << 2031
        << Rows{{"2025", "0.00", "40000.00", "30000.00", "0.00", "10000.00", "-", "läuft"},
                {"2026", "10000.00", "0.00", "4000.00", "0.00", "6000.00", "-", "läuft"},
                {"2027", "6000.00", "0.00", "2000.00", "0.00", "4000.00", "-", "läuft"},
                {"2028", "4000.00", "0.00", "2000.00", "0.00", "2000.00", "-", "läuft"},
                {"2029", "2000.00", "0.00", "1200.00", "0.00", "800.00", "-", "läuft"},
                {"2030", "800.00", "0.00", "800.00", "0.00", "0.00", "-", "abgeschrieben"},
                {"2031", "0.00", "0.00", "0.00", "0.00", "0.00", "-", "abgeschrieben"}};
    // March counts, so 2027 takes 3/12 of its 5 % rate: 40,000.00 × 5 % × 3/12 = 500.00, leaving
    // 6,000.00 − 500.00 = 5,500.00.
    QTest::newRow("electric vehicle sold in March of its third year")
        <<
        [] {
            Asset asset = WithTableNumber(
                Request("E-Auto", 20250915, 4000000, RequestedKind::Electric), "4.2.1");
            asset.disposal = Sold(20270331, 500000);
            return asset;
        }()
        << 2031
        << Rows{{"2025", "0.00", "40000.00", "30000.00", "0.00", "10000.00", "-", "läuft"},
                {"2026", "10000.00", "0.00", "4000.00", "0.00", "6000.00", "-", "läuft"},
                {"2027", "6000.00", "0.00", "500.00", "5500.00", "0.00", "5000.00",
                 "ausgeschieden"}};

    // Takeovers of the licence on 31.12.2023 (plan: 4,666.67 left, 14 months).
    QTest::newRow("takeover on the plan goes on with it")
        <<
        [] {
            // The takeover value equals the plan's rest, so rows start in 2024 at 4,666.67 and
            // repeat the plan's own amounts; the takeover year itself gets no row.
            AssetRequest request = Request("Lizenz", 20220315, 1200000, RequestedKind::Ordinary, 3);
            request.group = AssetGroup::Intangible;
            request.takeover = Takeover{2023, 466667};
            return Resolved(request);
        }()
        << 2025
        << Rows{{"2024", "4666.67", "0.00", "4000.00", "0.00", "666.67", "-", "läuft"},
                {"2025", "666.67", "0.00", "666.67", "0.00", "0.00", "-", "abgeschrieben"}};
    // 5,000.00 over 14 months: 5,000.00 × 12 / 14 = 4,285.714 a full year.
    QTest::newRow("takeover off the plan in equal amounts")
        <<
        [] {
            // 4,285.714 rounds to 4,285.71, and the remaining 2 months of 2025 take the rest,
            // 5,000.00 − 4,285.71 = 714.29.
            AssetRequest request = Request("Lizenz", 20220315, 1200000, RequestedKind::Ordinary, 3);
            request.group = AssetGroup::Intangible;
            request.takeover = Takeover{2023, 500000};
            return Resolved(request);
        }()
        << 2025
        << Rows{{"2024", "5000.00", "0.00", "4285.71", "0.00", "714.29", "-", "läuft"},
                {"2025", "714.29", "0.00", "714.29", "0.00", "0.00", "-", "abgeschrieben"}};
    QTest::newRow("takeover off the plan, sold in January of the last year")
        <<
        [] {
            // A January sale is 1 of the 14 months, 5,000.00 / 14 = 357.14 rather than half of
            // 714.29 (357.145), leaving 357.15 as disposal value.
            AssetRequest request = Request("Lizenz", 20220315, 1200000, RequestedKind::Ordinary, 3);
            request.group = AssetGroup::Intangible;
            request.takeover = Takeover{2023, 500000};
            Asset asset = Resolved(request);
            asset.disposal = Sold(20250120, 0);
            return asset;
        }()
        << 2030
        << Rows{{"2024", "5000.00", "0.00", "4285.71", "0.00", "714.29", "-", "läuft"},
                {"2025", "714.29", "0.00", "357.14", "357.15", "0.00", "0.00", "ausgeschieden"}};

    QTest::newRow("pool item: lines 0.00, proceeds count")
        <<
        [] {
            // Every amount column of a pool item stays 0.00 in both years, while the sale's
            // proceeds of 200.00 still show and mark the year ausgeschieden.
            Asset asset = Resolved(Request("Regal", 20240610, 50000, RequestedKind::Pool),
                                   PoolChoice::Chosen);
            asset.disposal = Sold(20250610, 20000);
            return asset;
        }()
        << 2030
        << Rows{{"2024", "0.00", "0.00", "0.00", "0.00", "0.00", "-", "läuft"},
                {"2025", "0.00", "0.00", "0.00", "0.00", "0.00", "200.00", "ausgeschieden"}};
}

// The whole table is compared as string lists, so a failure reports the differing row values.
void TestAssetYears::years() {
    QFETCH(Asset, asset);
    QFETCH(int, lastYear);
    QFETCH(Rows, expected);
    QCOMPARE(RowsOf(AssetYearsOf(asset, lastYear)), expected);
}

void TestAssetYears::yearInIsTheSameRowAndNothingOutsideTheHoldingYears() {
    // Acquired in 2022 and sold 10.06.2024, the asset is held from 2022 to 2024; 2021 lies before
    // it and 2025 after it, and both must give no row.
    const Asset asset = License(Sold(20240610, 0));
    QVERIFY(!AssetYearIn(asset, 2021));
    QVERIFY(!AssetYearIn(asset, 2025));
    // Each year of the full table must come back identical from AssetYearIn, so the single-year
    // path cannot differ from the table.
    const std::vector<AssetYear> all = AssetYearsOf(asset, 2030);
    for (const AssetYear& year : all) {
        const std::optional<AssetYear> one = AssetYearIn(asset, year.year);
        QVERIFY(one);
        QCOMPARE(RowsOf({*one}), RowsOf({year}));
    }
}

QTEST_GUILESS_MAIN(TestAssetYears)
#include "tst_asset_years.moc"
