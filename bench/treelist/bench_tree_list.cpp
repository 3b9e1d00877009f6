// Speed of the tree list on a table of 100,000 nodes, six levels deep (seven folders
// per folder over five levels, the entries spread over the deepest folders): binding
// with the first paint, repainting a screenful of deep rows, and keypad asterisk on a
// top-level folder (about 14,000 descendants).

#include "bench/common/large_exchange_file.h"
#include "kalmir/table_fields.h"
#include "recordstore/kalmir_dll.h"
#include "recordstore/tree_list_ctrl.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Writes the table once per run into the temporary directory; returns its handle.
int32_t benchTable() {
    static const int32_t db = [] {
        g_kalmirDll.LoadDll();
        if (g_kalmirDll.m_bLoaded != 1)
            return 0;
        const auto dir = std::filesystem::temp_directory_path() / "norvalo-bench-treelist";
        const std::string table = (dir / "gross.dbd").string();
        const std::string exchange = WriteLargeExchangeFile(dir);
        std::filesystem::remove(table); // a fresh table each run
        const int32_t handle = g_kalmirDll.KALMIR_OpenDB(
            table.c_str(), open_flag::kWritable, open_flag::kCreate, open_flag::kReserved,
            open_flag::kReserved, open_flag::kChecked, open_flag::kReserved, open_flag::kReserved);
        g_kalmirDll.KALMIR_Import(handle, exchange.c_str(), -2, 0);
        return handle;
    }();
    return db;
}

// The control as the main window shows it: entries show data field 1.
struct TreeWindow {
    CTreeListCtrl tree;
    QImage image;
    TreeWindow() {
        tree.resize(300, 600);
        tree.m_bShowDataField = true;
        tree.m_nDataField = 1;
        tree.show();
        image = QImage(tree.viewport()->size(), QImage::Format_RGB32);
    }
    void paint() { tree.viewport()->render(&image); }
    void keypad(Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeypadModifier, text);
        QApplication::sendEvent(&tree, &press);
    }
};

bool haveTable(benchmark::State& state) {
    if (benchTable() != 0)
        return true;
    state.SkipWithError("libkalmir.so not loaded");
    return false;
}

void BM_BindAndFirstPaint(benchmark::State& state) {
    if (!haveTable(state))
        return;
    TreeWindow w;
    for (auto _ : state) {
        w.tree.BindView(benchTable(), nullptr, 3);
        w.paint();
    }
    state.counters["rows"] = w.tree.itemCount();
}
BENCHMARK(BM_BindAndFirstPaint)->Unit(benchmark::kMillisecond);

void BM_RepaintScreenfulOfDeepRows(benchmark::State& state) {
    if (!haveTable(state))
        return;
    TreeWindow w;
    w.tree.BindView(benchTable(), nullptr, 3);
    w.tree.setItemState(1, platform::kStateSelected, platform::kStateSelected);
    w.keypad(Qt::Key_Asterisk, QStringLiteral("*"));
    // Scroll to the middle of the opened folder, among entries at the deepest level.
    w.tree.verticalScrollBar()->setValue(w.tree.itemCount() / 2);
    for (auto _ : state)
        w.paint();
    state.counters["rowsOnScreen"] = w.tree.countPerPage();
}
BENCHMARK(BM_RepaintScreenfulOfDeepRows)->Unit(benchmark::kMillisecond);

void BM_KeypadAsteriskOnTopLevelFolder(benchmark::State& state) {
    if (!haveTable(state))
        return;
    TreeWindow w;
    int rowsAdded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.tree.BindView(benchTable(), nullptr, 3);
        w.tree.setItemState(0, 0, platform::kStateSelected);
        w.tree.setItemState(1, platform::kStateSelected, platform::kStateSelected);
        const int before = w.tree.itemCount();
        state.ResumeTiming();
        w.keypad(Qt::Key_Asterisk, QStringLiteral("*"));
        w.paint();
        rowsAdded = w.tree.itemCount() - before;
    }
    state.counters["rowsAdded"] = rowsAdded;
}
BENCHMARK(BM_KeypadAsteriskOnTopLevelFolder)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
