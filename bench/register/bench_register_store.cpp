// Speed of the register file: opening a file of 10,000 (and 100,000) assets and
// reading all of them, as the window and every command of afaplan do first.

#include "register/store/asset_table.h"
#include "register/store/register_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

Asset BenchAsset(int i) {
    Asset asset;
    asset.name = "Anlage Nummer " + std::to_string(i);
    asset.tableNumber = "6.14.3.2";
    asset.group = AssetGroup::Office;
    asset.acquired = 20100101 + (i % 15) * 10000 + (i % 12) * 100 + (i % 28);
    asset.net = 10000 + i * 7;
    asset.vat = asset.net * 19 / 100;
    asset.vatPercentHundredths = 1900;
    asset.basis = asset.net;
    asset.rule = {{2, 1}, {1, 5}, 36 + (i % 10) * 12};
    asset.lawRule = "degressiv, höchstens das Doppelte, höchstens 20 %";
    asset.lawSource = "§ 7 Abs. 2 EStG";
    asset.supplier = "Lieferant " + std::to_string(i % 50);
    asset.document = "RE-" + std::to_string(i);
    if (i % 10 == 0)
        asset.disposal = Disposal{asset.acquired + 20000, DisposalKind::Sale, asset.net / 3};
    return asset;
}

// Writes the file once per size and run into the temporary directory, in one
// transaction (as a migration would), and returns its path.
const std::string& BenchFile(int assets) {
    static std::map<int, std::string> files;
    auto& path = files[assets];
    if (!path.empty())
        return path;
    const auto dir = std::filesystem::temp_directory_path() / "norvalo-bench-register";
    std::filesystem::create_directories(dir);
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    path = (dir / ("verzeichnis-" + std::to_string(assets) + ".sqlite")).string();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path + suffix);
    RegisterStore store;
    if (!store.create(path, {}))
        std::abort();
    store.close();
    db::SqliteConnection db;
    if (!db.open(path, false, false) || !db.execute("BEGIN IMMEDIATE"))
        std::abort();
    for (int i = 1; i <= assets; ++i) {
        Asset asset = BenchAsset(i);
        asset.revision = 1;
        asset.inventory = "A-" + std::to_string(10000 + i);
        if (!InsertAssetRow(db, asset))
            std::abort();
    }
    if (!db.execute("COMMIT"))
        std::abort();
    return path;
}

void BM_OpenAndReadAllAssets(benchmark::State& state) {
    const std::string& path = BenchFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RegisterStore store;
        std::vector<Asset> assets;
        if (!store.open(path) || !store.readAssets(assets) ||
            assets.size() != std::size_t(state.range(0)))
            state.SkipWithError("register not read");
        benchmark::DoNotOptimize(assets.data());
    }
}
BENCHMARK(BM_OpenAndReadAllAssets)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenOnly(benchmark::State& state) {
    const std::string& path = BenchFile(10000);
    for (auto _ : state) {
        RegisterStore store;
        if (!store.open(path))
            state.SkipWithError("register not opened");
    }
}
BENCHMARK(BM_OpenOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
