// Speed of the evaluation path that runs on every keystroke.
#include "app/schedule_list_view.h"
#include "calc/evaluation.h"
#include "calc/law_hints.h"
#include "calc/requested_schedule.h"
#include "calc/schedule.h"
#include "platform/list_ctrl.h"
#include "text/number_format.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void BM_ComputeScheduleRows50Years(benchmark::State& state) {
    for (auto _ : state) {
        auto rows = ComputeScheduleRows(7, 2006, 50, 123456.78, false, true);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_ComputeScheduleRows50Years);

// The window's inputs for a 50-year asset acquired on `date`, gross at 19 %.
EvaluationInputs keystrokeInputs(const char* date) {
    EvaluationInputs inputs;
    inputs.yearsText = "50";
    inputs.dateText = date;
    inputs.amountText = "123456,78";
    inputs.vatSelected = true;
    inputs.gross = true;
    inputs.vatPercent = [] {
        return 19.0;
    };
    return inputs;
}

// One keystroke as the window takes it: read the inputs, compute the schedule
// with its hints and fill the 51-row list. Argument 1: "Nach Rechtsstand
// rechnen" is on (an acquisition in 2020: 25 % declining, the gross amount at
// that year's 16 %).
void BM_KeystrokeEvaluation50Years(benchmark::State& state) {
    platform::ListCtrl list;
    list.resize(600, 300);
    ScheduleListView view(&list);
    const bool byLaw = state.range(0) != 0;
    EvaluationInputs inputs = keystrokeInputs(byLaw ? "15.08.2020" : "01.07.2006");
    inputs.byLaw = byLaw;
    size_t hints = 0;
    for (auto _ : state) {
        const EvaluationResult result = EvaluateInputs(inputs);
        const auto& request = std::get<ScheduleRequest>(result);
        const RequestedSchedule schedule = ComputeRequestedSchedule(request);
        ShowScheduleRows(schedule.rows, view);
        hints = schedule.hints.size();
    }
    if (list.itemCount() != 51 || (byLaw && hints == 0))
        state.SkipWithError("expected 51 rows (and the rule applied by the law)");
}
BENCHMARK(BM_KeystrokeEvaluation50Years)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same keystroke with the hints on the law that the window shows beside
// the schedule; an acquisition in 2015, so a hint is made every time.
void BM_KeystrokeEvaluationWithHints50Years(benchmark::State& state) {
    platform::ListCtrl list;
    list.resize(600, 300);
    ScheduleListView view(&list);
    const EvaluationInputs inputs = keystrokeInputs("01.07.2015");
    size_t hints = 0;
    for (auto _ : state) {
        const EvaluationResult result = EvaluateInputs(inputs);
        const auto& request = std::get<ScheduleRequest>(result);
        if (ComputeSchedule(request.month, request.year, request.years, request.amount,
                            request.linear, request.memo, &view))
            hints = LawHints(request).size();
    }
    if (list.itemCount() != 51 || hints != 1)
        state.SkipWithError("expected 51 rows and one hint");
}
BENCHMARK(BM_KeystrokeEvaluationWithHints50Years)->Unit(benchmark::kMicrosecond);

// The hints alone, for an asset that gets one.
void BM_LawHints(benchmark::State& state) {
    const ScheduleRequest request{7, 2015, 50, 103745.19, false, true, false, 1};
    for (auto _ : state) {
        auto hints = LawHints(request);
        benchmark::DoNotOptimize(hints.data());
    }
}
BENCHMARK(BM_LawHints);

const double kValues[] = {1500.0, 8500.0, 612.255, 9299.99, 0.125, 123456.789, 1.005, 42.0};

void BM_FormatNumber2(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        std::string text = FormatNumber(kValues[i++ % 8], 2, false);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_FormatNumber2);

void BM_Snprintf2(benchmark::State& state) {
    size_t i = 0;
    char buffer[128];
    for (auto _ : state) {
        std::snprintf(buffer, sizeof buffer, "%.2f", kValues[i++ % 8]);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_Snprintf2);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
