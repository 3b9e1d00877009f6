// Speed of the record store on a table of 100,000 nodes, six levels deep: opening the
// table, creating a view and listing the root, opening every folder, and the per-row
// queries a tree list makes while painting.

#include "bench/common/large_exchange_file.h"
#include "kalmir/kalmir.h"
#include "kalmir/table_fields.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kNodes = kLargeTableNodes;

// Writes the table once per run into the temporary directory; returns its path.
const std::string& benchTable() {
    static const std::string path = [] {
        const auto dir = std::filesystem::temp_directory_path() / "norvalo-bench-kalmir";
        const std::string table = (dir / "gross.dbd").string();
        const std::string exchange = WriteLargeExchangeFile(dir);
        std::filesystem::remove(table); // a fresh table each run
        const int32_t db = KALMIR_OpenDB(
            table.c_str(), open_flag::kWritable, open_flag::kCreate, open_flag::kReserved,
            open_flag::kReserved, open_flag::kChecked, open_flag::kReserved, open_flag::kReserved);
        KALMIR_Import(db, exchange.c_str(), KALMIR_ROOT, 0);
        KALMIR_CloseDB(db);
        return table;
    }();
    return path;
}

int32_t countReport(int32_t, int32_t id, int32_t, int32_t, void* context) {
    ++*static_cast<int*>(context);
    return id;
}

std::vector<int32_t> allFolders(int32_t db) {
    int32_t count = 0;
    int32_t* list = nullptr;
    KALMIR_GetCategoryChildList(db, KALMIR_ROOT, 0, 0, 1, 0, &count, &list, 1, nullptr, 0);
    std::vector<int32_t> folders(list, list + count);
    KALMIR_GetCategoryDeleteChildList(list);
    return folders;
}

// Opens a folder as the tree list does: store the flag, then build from it.
void openFolder(int32_t db, int32_t view, int32_t id, int* reported) {
    const int32_t open = 1;
    KALMIR_SetCategoryInfo(db, id, nullptr, &open, nullptr, 0, 0, nullptr, 0, view);
    KALMIR_BuildCategoryTree(db, id, countReport, reported, view, id);
}

void BM_OpenTable(benchmark::State& state) {
    const std::string& path = benchTable();
    for (auto _ : state) {
        const int32_t db = KALMIR_OpenDB(
            path.c_str(), open_flag::kWritable, open_flag::kMustExist, open_flag::kReserved,
            open_flag::kReserved, open_flag::kChecked, open_flag::kReserved, open_flag::kReserved);
        benchmark::DoNotOptimize(db);
        KALMIR_CloseDB(db);
    }
}
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMillisecond);

void BM_CreateViewAndListRoot(benchmark::State& state) {
    const int32_t db = KALMIR_OpenDB(
        benchTable().c_str(), open_flag::kWritable, open_flag::kMustExist, open_flag::kReserved,
        open_flag::kReserved, open_flag::kChecked, open_flag::kReserved, open_flag::kReserved);
    for (auto _ : state) {
        const int32_t view = KALMIR_CreateView(db, nullptr, 3);
        int reported = 0;
        KALMIR_BuildCategoryTree(db, -1, countReport, &reported, view, -1);
        benchmark::DoNotOptimize(reported);
    }
    KALMIR_CloseDB(db);
}
BENCHMARK(BM_CreateViewAndListRoot)->Unit(benchmark::kMillisecond);

void BM_OpenEveryFolder(benchmark::State& state) {
    const int32_t db = KALMIR_OpenDB(
        benchTable().c_str(), open_flag::kWritable, open_flag::kMustExist, open_flag::kReserved,
        open_flag::kReserved, open_flag::kChecked, open_flag::kReserved, open_flag::kReserved);
    const auto folders = allFolders(db);
    for (auto _ : state) {
        state.PauseTiming();
        const int32_t view = KALMIR_CreateView(db, nullptr, 3);
        int reported = 0;
        KALMIR_BuildCategoryTree(db, -1, countReport, &reported, view, -1);
        state.ResumeTiming();
        for (int32_t id : folders)
            openFolder(db, view, id, &reported);
        if (reported != kNodes)
            state.SkipWithError("not every node was reported");
    }
    state.counters["folders"] = static_cast<double>(folders.size());
    KALMIR_CloseDB(db);
}
BENCHMARK(BM_OpenEveryFolder)->Unit(benchmark::kMillisecond);

// A screenful of 40 rows deep in the fully opened tree: level, row, child count and
// open state per row, and the reversed child list of every ancestor (connectors).
void BM_PaintQueriesPerRow(benchmark::State& state) {
    const int32_t db = KALMIR_OpenDB(
        benchTable().c_str(), open_flag::kWritable, open_flag::kMustExist, open_flag::kReserved,
        open_flag::kReserved, open_flag::kChecked, open_flag::kReserved, open_flag::kReserved);
    const int32_t view = KALMIR_CreateView(db, nullptr, 3);
    int reported = 0;
    KALMIR_BuildCategoryTree(db, -1, countReport, &reported, view, -1);
    for (int32_t id : allFolders(db))
        openFolder(db, view, id, &reported);
    int32_t count = 0;
    int32_t* list = nullptr;
    KALMIR_GetCategoryChildList(db, KALMIR_ROOT, view, 0, 1, 0, &count, &list, -1, nullptr, 0);
    const std::vector<int32_t> screen(list + count / 2, list + count / 2 + 40);
    KALMIR_GetCategoryDeleteChildList(list);
    int64_t queries = 0;
    for (auto _ : state) {
        for (int32_t id : screen) {
            int32_t level = 0, position = -1, children = 0, category = 0, expanded = 0;
            CATEGORYINFO info{};
            info.hView = view;
            info.pLevel = &level;
            KALMIR_GetCategoryInfo(db, id, &info);
            info = CATEGORYINFO{};
            info.hView = view;
            info.pPosition = &position;
            KALMIR_GetCategoryInfo(db, id, &info);
            info = CATEGORYINFO{};
            info.hView = view;
            info.pChildCount = &children;
            KALMIR_GetCategoryInfo(db, id, &info);
            info = CATEGORYINFO{};
            info.hView = view;
            info.pIsCategory = &category;
            info.pExpanded = &expanded;
            KALMIR_GetCategoryInfo(db, id, &info);
            queries += 4;
            for (int32_t n = id;;) {
                int32_t parent = -1;
                info = CATEGORYINFO{};
                info.pParent = &parent;
                KALMIR_GetCategoryInfo(db, n, &info);
                ++queries;
                if (parent == -1)
                    break;
                KALMIR_GetCategoryChildList(db, parent, view, 1, 0, 1, &count, &list, -1, nullptr,
                                            0);
                benchmark::DoNotOptimize(list);
                KALMIR_GetCategoryDeleteChildList(list);
                ++queries;
                n = parent;
            }
        }
    }
    state.SetItemsProcessed(queries);
    KALMIR_CloseDB(db);
}
BENCHMARK(BM_PaintQueriesPerRow)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
