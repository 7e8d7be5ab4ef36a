// Property-staff cards at full community size (500 cards among 65,000 owners and 500,000
// card-issue records): the list, the number proposal with all 500 numbers taken, a search, and
// one property card made end to end on each writer against the simulated reader at line speed,
// with the time spent outside the line and the prescribed waits.
#include "BenchCommunity.h"
#include "CardReaderSim.h"
#include "SerialUnit.h"
#include "WyCardFlow.h"
#include "WyCardImage.h"
#include "WyCardRecords.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bench;

// Card 65002: valid until 2030/12/31, active.
const QString MadeCard = QStringLiteral("65002");

void BM_LoadWyCardList(benchmark::State& state)
{
    community();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadWyCardList());
}
BENCHMARK(BM_LoadWyCardList)->Unit(benchmark::kMillisecond);

void BM_GetNewWyCardNoAllTaken(benchmark::State& state)
{
    community();
    for (auto _ : state) {
        if (GetNewWyCardNo() != 65501)
            state.SkipWithError("wrong proposal");
    }
}
BENCHMARK(BM_GetNewWyCardNoAllTaken)->Unit(benchmark::kMillisecond);

void BM_SearchWyCardByName(benchmark::State& state)
{
    community();
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SearchWyCardList(QStringLiteral("持卡人姓名"), QStringLiteral("员工%1").arg((n += 37) % PropertyCards)));
}
BENCHMARK(BM_SearchWyCardByName)->Unit(benchmark::kMillisecond);

// One card end to end (arg 0: Mifare, 1: CPU card) at 9600 baud. The writer's waits are recorded,
// not slept; the writer alone is timed against the same reader, and "outside_ms" is what the flow
// spends beyond it; "steps_ms" times the flow's own steps directly.
void BM_MakeWyCardEndToEnd(benchmark::State& state)
{
    community();
    const bool cpu = state.range(0) == 1;
    CardReaderSim sim;
    sim.setPaced(true);
    SimCard card;
    card.cpu = cpu;
    sim.insertCard(card);
    LocalConfig::setValue(QStringLiteral("ports/COM1"), sim.path());
    int waitedMs = 0;
    const SleepHook previous = SetSleepHook([&](int ms) { waitedMs += ms; });
    QuietHost host;
    host.cpu = cpu;

    Tiniinfo settings;
    GetIniInfo(settings);
    const auto build = [cpu](const Tiniinfo& s, const Twycardinfo& c, TCinfo& image) {
        cpu ? MakeWyCardDataEx(s, c, image) : MakeWyCardData(s, c, image);
    };
    Twycardinfo info;
    GetWyCardInfo(MadeCard, info);
    TCinfo image;
    build(settings, info, image);
    NullOperationView view;
    constexpr int ReaderRuns = 5;
    const double readerMs = averageMs(ReaderRuns, [&] {
        if ((cpu ? WriteICCardEx(settings, image, view) : WriteICCard(settings, image, view)) != crOk)
            state.SkipWithError("the writer failed");
    });

    const double cardMs = timeCards(state, [&] { return MakeWyCard(host, MadeCard); });
    const double stepsMs = averageMs(ReaderRuns, [&] {
        Tiniinfo s;
        GetIniInfo(s);
        Twycardinfo c;
        GetWyCardInfo(MadeCard, c);
        TCinfo built;
        build(s, c, built);
        host.appendCardRecordRow(AddWyCardRecord(c));
    });
    SetSleepHook(previous);
    setCardCounters(state, cardMs, readerMs, stepsMs,
                    double(waitedMs) / double(state.iterations() + ReaderRuns));
}
BENCHMARK(BM_MakeWyCardEndToEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
