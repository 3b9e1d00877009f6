// Speed of the whole-cent plan, which the register runs for every asset.
#include "calc/cent_schedule.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A register's mix: lives of 3 to 22 years, every month, the declining rules
// of the law and straight-line, amounts from a few hundred EUR up.
std::vector<CentPlanRequest> registerOf(int assets) {
    const DepreciationRule rules[] = {
        {{3, 1}, {3, 10}, 0}, {{5, 2}, {1, 4}, 0}, {{2, 1}, {1, 5}, 0}, {{0, 1}, {0, 1}, 0}};
    std::vector<CentPlanRequest> requests;
    requests.reserve(static_cast<size_t>(assets));
    for (int i = 0; i < assets; ++i) {
        CentPlanRequest request;
        request.month = i % 12 + 1;
        request.year = 2000 + i % 26;
        request.basis = 41001 + static_cast<Cents>(i) * 7919 % 10'000'000;
        request.rule = rules[i % 4];
        request.rule.usefulLifeMonths = 12 * (3 + i % 20);
        request.memo = i % 3 == 0;
        requests.push_back(request);
    }
    return requests;
}

void BM_ComputeCentPlan50Years(benchmark::State& state) {
    const CentPlanRequest request{7, 2006, 12345678, {{3, 1}, {3, 10}, 600}, true};
    for (auto _ : state) {
        auto rows = ComputeCentPlan(request);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_ComputeCentPlan50Years);

// The plans of a whole register; argument: the number of assets.
void BM_ComputeCentPlansOfARegister(benchmark::State& state) {
    const std::vector<CentPlanRequest> requests = registerOf(static_cast<int>(state.range(0)));
    Cents total = 0;
    for (auto _ : state) {
        for (const CentPlanRequest& request : requests) {
            const std::vector<CentPlanRow> rows = ComputeCentPlan(request);
            total += rows.back().bookValue;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ComputeCentPlansOfARegister)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
