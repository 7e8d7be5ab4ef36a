// Owner records and the owner card at full community size (65,000 owners, 250 elevators,
// 500,000 card-issue records, 130,000 storage addresses): the number proposal, one owner read,
// the owner and card-issue lists, and one owner card made end to end against the simulated reader
// at line speed, with the time spent outside the line and the prescribed waits.
#include "BenchCommunity.h"
#include "CardFlow.h"
#include "CardReaderSim.h"
#include "CardRecords.h"
#include "OwnerRecords.h"
#include "ReaderCommands.h"
#include "SerialUnit.h"
#include "UserCardFlow.h"
#include "UserCardImage.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

const QString MadeOwner = QStringLiteral("12345");

using namespace bench;

void BM_GetNewUserCardNo(benchmark::State& state)
{
    community();
    LoadUserList();
    for (auto _ : state) {
        int mode = 2;
        benchmark::DoNotOptimize(GetNewUserCardNo(mode));
    }
}
BENCHMARK(BM_GetNewUserCardNo)->Unit(benchmark::kMillisecond);

// One probe of the proposal (what each step costs below 20,000 owners).
void BM_CardNumberProbe(benchmark::State& state)
{
    community();
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(DM4->yuserADO.recordCount({{QStringLiteral("卡号"), QString::number(++n % 70000)}}));
}
BENCHMARK(BM_CardNumberProbe)->Unit(benchmark::kMillisecond);

void BM_GetUserInfo(benchmark::State& state)
{
    community();
    int n = 0;
    for (auto _ : state) {
        Tuserinfo info;
        GetUserInfo(QString::number((n += 7919) % Owners + 1), info);
        benchmark::DoNotOptimize(info);
    }
}
BENCHMARK(BM_GetUserInfo)->Unit(benchmark::kMillisecond);

void BM_ShowUserInfo(benchmark::State& state)
{
    community();
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ShowUserInfo(QString::number((n += 7919) % Owners + 1)));
}
BENCHMARK(BM_ShowUserInfo)->Unit(benchmark::kMillisecond);

void BM_LoadUserList(benchmark::State& state)
{
    community();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadUserList());
}
BENCHMARK(BM_LoadUserList)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadCardRecordList(benchmark::State& state)
{
    community();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadCardRecordList());
}
BENCHMARK(BM_LoadCardRecordList)->Unit(benchmark::kMillisecond)->Iterations(3);

// The owner card made end to end at 9600 baud. The settling pause before the serial request is
// recorded, not slept; the reader's own part (serial request, and the writer's open, request,
// key, 15 block writes and beep over the line with their reply waits) is measured on its own
// against the same reader, and "outside_ms" is what the flow spends beyond it; "steps_ms" times
// the flow's own steps directly (the steadier figure of the two).
void BM_MakeUserCardEndToEnd(benchmark::State& state)
{
    community();
    CardReaderSim sim;
    sim.setPaced(true);
    sim.insertCard(SimCard{});
    LocalConfig::setValue(QStringLiteral("ports/COM1"), sim.path());
    int settleMs = 0;
    const SleepHook previous = SetSleepHook([&](int ms) { settleMs += ms; });
    QuietHost host;

    // The reader's part alone.
    Tiniinfo settings;
    GetIniInfo(settings);
    Tuserinfo info;
    GetUserInfo(MadeOwner, info);
    TCinfo image;
    MakeUserCardData(settings, info, image, host.operationView());
    constexpr int ReaderRuns = 5;
    NullOperationView view;
    const double readerMs = averageMs(ReaderRuns, [&] {
        {
            ComSession closeAfter;
            OpenCom(ComPortNumber(settings.ComPort));
            CardSerial serial{};
            RequestCard(serial);
        }
        WriteICCard(settings, image, view);
    });

    const double cardMs = timeCards(state, [&] { return MakeUserCard(host, MadeOwner); });
    // The flow's own steps timed directly: settings, owner, image texts and check constants,
    // storage addresses (found again), the card-issue record and its list row.
    const double stepsMs = averageMs(ReaderRuns, [&] {
        Tiniinfo s;
        GetIniInfo(s);
        Tuserinfo owner;
        GetUserInfo(MadeOwner, owner);
        TCinfo built;
        const SlotControllers controllers = BuildUserCardTexts(s, owner, built, CardCheckConstants::load());
        benchmark::DoNotOptimize(ComPortNumber(s.ComPort));
        built.cinfo[13] = BuildStorageBlock(owner, controllers, CardIdText(SimCard{}.serial));
        host.appendCardRecordRow(AddUserCardRecord(owner));
    });
    SetSleepHook(previous);
    setCardCounters(state, cardMs, readerMs, stepsMs,
                    double(settleMs) / double(state.iterations() + 1));
}
BENCHMARK(BM_MakeUserCardEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
