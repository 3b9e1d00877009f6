// Start-up of the main window with the shipped tables, against a plain dialog
// with the same controls, and one keystroke in the amount field.
#include "app/main_dialog.h"
#include "app/schedule_list_view.h"
#include "app/schedule_printing.h"
#include "calc/schedule.h"
#include "platform/control_id.h"
#include "platform/dialog_template.h"
#include "platform/list_ctrl.h"
#include "recordstore/kalmir_dll.h"
#include "res/main_dialog_template.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir* g_settingsDir = nullptr;

CRERIvodizozid::Paths programPaths() {
    return {NORVALO_PROGRAM_DIR "/", g_settingsDir->filePath("norvalo.INI").toStdString()};
}

// Building a window posts events (polish and layout requests, and more), and
// nothing here runs an event loop. They are delivered between iterations,
// untimed: left queued, the queue grows with every window built, and every
// widget destroyed scans it, so each iteration would be slower than the last.
void deliverPostedEvents(benchmark::State& state) {
    state.PauseTiming();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
}

// Up to the first painted window: construct, initialise, lay out and paint.
void BM_StartupMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        {
            CRERIvodizozid dialog(nullptr, programPaths());
            dialog.OnInitDialog();
            const QPixmap painted = dialog.grab();
            benchmark::DoNotOptimize(painted.cacheKey());
            state.PauseTiming();
            dialog.done(QDialog::Rejected); // closes the tables, saves the settings
            state.ResumeTiming();
        }
        deliverPostedEvents(state);
    }
}
BENCHMARK(BM_StartupMainWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The three phases of the start-up on their own, to see where its time goes.
void BM_PhaseConstruct(benchmark::State& state) {
    for (auto _ : state) {
        CRERIvodizozid dialog(nullptr, programPaths());
        state.PauseTiming();
        dialog.done(QDialog::Rejected);
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PhaseConstruct)->Unit(benchmark::kMillisecond);
void BM_PhaseInit(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        CRERIvodizozid dialog(nullptr, programPaths());
        state.ResumeTiming();
        dialog.OnInitDialog();
        state.PauseTiming();
        dialog.done(QDialog::Rejected);
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PhaseInit)->Unit(benchmark::kMillisecond);
void BM_PhaseGrab(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        CRERIvodizozid dialog(nullptr, programPaths());
        dialog.OnInitDialog();
        state.ResumeTiming();
        const QPixmap painted = dialog.grab();
        state.PauseTiming();
        dialog.done(QDialog::Rejected);
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PhaseGrab)->Unit(benchmark::kMillisecond);

void BM_StartupPlainDialog(benchmark::State& state) {
    for (auto _ : state) {
        {
            QDialog dialog;
            platform::buildDialog(&dialog, kMainDialogTemplate);
            const QPixmap painted = dialog.grab();
            benchmark::DoNotOptimize(painted.cacheKey());
        }
        deliverPostedEvents(state);
    }
}
BENCHMARK(BM_StartupPlainDialog)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One keystroke in the amount field: the evaluation runs and the list shows
// the new schedule.
void BM_AmountKeystroke(benchmark::State& state) {
    QFile::remove(g_settingsDir->filePath("norvalo.INI"));
    CRERIvodizozid dialog(nullptr, programPaths());
    dialog.show();
    auto* years = qobject_cast<QLineEdit*>(platform::findControl(&dialog, 1003));
    auto* date = qobject_cast<QLineEdit*>(platform::findControl(&dialog, 1009));
    auto* amount = qobject_cast<QLineEdit*>(platform::findControl(&dialog, 1012));
    auto* list = qobject_cast<platform::ListCtrl*>(platform::findControl(&dialog, 1006));
    years->setText("50");
    date->setText("01.07.2006");
    amount->setText("123456");
    amount->setFocus();
    bool typeDigit = true;
    for (auto _ : state) {
        if (typeDigit)
            QTest::keyClick(amount, Qt::Key_7);
        else
            QTest::keyClick(amount, Qt::Key_Backspace);
        typeDigit = !typeDigit;
        list->viewport()->repaint();
    }
    if (list->itemCount() != 51)
        state.SkipWithError("the schedule does not show 51 rows");
    dialog.done(QDialog::Rejected);
}
BENCHMARK(BM_AmountKeystroke)->Unit(benchmark::kMicrosecond);

// Filling the print table with a schedule of state.range(0) rows, as "Drucken..."
// does before the print dialog appears.
void BM_FillPrintTable(benchmark::State& state) {
    g_kalmirDll.LoadDll();
    const auto rows = static_cast<int>(state.range(0));
    platform::ListCtrl list;
    ScheduleListView view(&list);
    ComputeSchedule(7, 2006, rows - 1, 1000000.0, false, true, &view);
    const std::string path = g_settingsDir->filePath("AfA-Plan-Druck.dbd").toStdString();
    const int32_t hDB = OpenFreshPrintTable(path);
    for (auto _ : state)
        FillPrintTable(hDB, list);
    int32_t records = 0;
    int32_t categories = 0;
    g_kalmirDll.KALMIR_GetDBProperties(hDB, &records, &categories);
    g_kalmirDll.KALMIR_CloseDB(hDB);
    if (list.itemCount() != rows || records != rows)
        state.SkipWithError("the print table does not hold the schedule");
}
BENCHMARK(BM_FillPrintTable)->Arg(51)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir settings;
    g_settingsDir = &settings;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
