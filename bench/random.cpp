// CRand (MT19937) against the standard library's std::mt19937 producing the
// same number of 32-bit values.
#include "support/RatioMain.h"

#include "file/CRand.h"

#include <random>

// Draws 4096 values per timing iteration from CRand seeded with 4357. Summing them into a value
// passed to DoNotOptimize keeps the calls from being dropped.
static void Mt19937_ours(benchmark::State& state)
{
    CRand r;
    r.SetSeed(4357);
    std::uint32_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < 4096; ++i)
            sum += r.Get();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(Mt19937_ours)->Name("mt19937_4096_values/ours");

// The same loop over std::mt19937 with the same seed, so both sides make the same count of 32-bit
// values per iteration.
static void Mt19937_ref(benchmark::State& state)
{
    std::mt19937 r(4357);
    std::uint32_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < 4096; ++i)
            sum += r();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(Mt19937_ref)->Name("mt19937_4096_values/ref");

VMO_BENCH_MAIN()
