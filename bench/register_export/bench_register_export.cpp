// Speed of the register's file outputs for a year of a 10,000-asset register:
// the postings, the adviser's batch, both journals, and the spreadsheet CSV
// written and read back.
#include "register/export/csv_reader.h"
#include "register/export/csv_writer.h"
#include "register/export/datev_batch.h"
#include "register/export/journal_writer.h"
#include "register/export/year_postings.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

namespace {

constexpr int kAssets = 10000;

std::vector<AssetYearFigures> Assets() {
    std::vector<AssetYearFigures> assets;
    for (int i = 0; i < kAssets; ++i) {
        AssetYearFigures asset;
        asset.inventory = "A-" + std::to_string(10000 + i);
        asset.name = "Anlagegut Nummer " + std::to_string(i) + " mit Umlauten äöü";
        asset.group = static_cast<AssetGroup>(i % 4);
        asset.kind = i % 10 == 0 ? AssetKind::LowValue : AssetKind::Ordinary;
        asset.depreciation = 12345 + i;
        if (i % 25 == 0) {
            asset.disposal = 20250600 + 1 + i % 28;
            asset.disposalValue = 50000 + i;
            asset.proceeds = i % 2 ? 60000 : 0;
        }
        assets.push_back(std::move(asset));
    }
    return assets;
}

const std::vector<Posting>& Postings() {
    static const std::vector<Posting> postings =
        PostingsOfYear(Assets(), {{2025, 370000}, {2024, 120000}}, {2025, true});
    return postings;
}

Table RegisterTable() {
    Table table;
    table.columns = {{"Inventar", ColumnType::Text},    {"Bezeichnung", ColumnType::Text},
                     {"Anschaffung", ColumnType::Date}, {"Buchwert 01.01.", ColumnType::Amount},
                     {"AfA", ColumnType::Amount},       {"Buchwert 31.12.", ColumnType::Amount}};
    for (const AssetYearFigures& asset : Assets())
        table.rows.push_back({TextCell(asset.inventory), TextCell(asset.name), DateCell(20200315),
                              AmountCell(1000000), AmountCell(asset.depreciation),
                              AmountCell(1000000 - asset.depreciation)});
    return table;
}

void BM_PostingsOfYear(benchmark::State& state) {
    const std::vector<AssetYearFigures> assets = Assets();
    for (auto _ : state)
        benchmark::DoNotOptimize(PostingsOfYear(assets, {{2025, 370000}}, {2025, true}));
}
BENCHMARK(BM_PostingsOfYear)->Unit(benchmark::kMillisecond);

void BM_DatevBatch(benchmark::State& state) {
    DatevBatchSettings settings;
    settings.advisor = 29098;
    settings.client = 55003;
    settings.year = 2025;
    settings.created = QDateTime::currentDateTime();
    const AccountMap accounts = ParseAccountMap(kShippedAccountMapText);
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeDatevBatch(settings, Postings(), accounts));
}
BENCHMARK(BM_DatevBatch)->Unit(benchmark::kMillisecond);

void BM_LedgerJournal(benchmark::State& state) {
    const JournalAccounts names = DefaultJournalAccounts();
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeLedgerJournal(Postings(), names));
}
BENCHMARK(BM_LedgerJournal)->Unit(benchmark::kMillisecond);

void BM_BeancountFile(benchmark::State& state) {
    const JournalAccounts names = DefaultJournalAccounts();
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeBeancountFile(Postings(), names));
}
BENCHMARK(BM_BeancountFile)->Unit(benchmark::kMillisecond);

void BM_CsvWrite(benchmark::State& state) {
    const Table table = RegisterTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeCsv(table));
}
BENCHMARK(BM_CsvWrite)->Unit(benchmark::kMillisecond);

void BM_CsvRead(benchmark::State& state) {
    const Table table = RegisterTable();
    const std::string bytes = MakeCsv(table).bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadCsvTable(bytes, table.columns));
}
BENCHMARK(BM_CsvRead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
