// How close card writes, card reads and usage-record reads come to their time on the line
// (bytes x 10 / baud, both directions) against the simulated devices paced at the line speed.
// The settling pauses the operations prescribe (200 ms after opening for a card read) are left
// out of both figures.
#include "CardIO.h"
#include "CardReaderSim.h"
#include "LineTime.h"
#include "LocalConfig.h"
#include "OperationView.h"
#include "ReaderCommands.h"
#include "RecReaderCommands.h"
#include "RecordReaderSim.h"
#include "SerialUnit.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

using linetime::lineMs;

// Holds the temporary directory of the config file for the life of the process, and installs a
// no-op sleep hook when it is built.
struct Setup {
    QTemporaryDir dir;
    Setup()
    {
        LocalConfig::usePath(dir.filePath(QStringLiteral("vantrel.conf")));
        SetSleepHook([](int) {}); // the prescribed settling pauses are not line time
    }
};

Setup& setup()
{
    // Built on the first call from any benchmark and kept until exit, so every benchmark shares
    // one config path and one sleep hook.
    static Setup s;
    return s;
}

Tiniinfo settings()
{
    Tiniinfo info;
    info.ComPort = QStringLiteral("COM3");
    // Sectors 1 to 5 on COM3: the five sectors the card benchmarks are named after.
    info.sSec = QStringLiteral("1");
    info.eSec = QStringLiteral("5");
    return info;
}

TCinfo fullImage()
{
    TCinfo image;
    // Entry k is k as two uppercase hex digits repeated 16 times, 32 characters in all; for k = 10
    // that is "0A" sixteen times.
    for (int k = 0; k < 15; ++k)
        image.cinfo[k] = QStringLiteral("%1").arg(k, 2, 16, QLatin1Char('0')).toUpper().repeated(16);
    // Entry 0 is replaced by a fixed 10-character prefix padded with 22 '0's to the same 32
    // characters.
    image.cinfo[0] = QStringLiteral("0001FFFF02") + QString(22, u'0');
    return image;
}

// The measured total is divided by runs to give each operation's time, while the line time comes
// from the last iteration only. For example, 5000 ms over 5 runs against a 900 ms line gives op_ms
// 1000 and a ratio of about 1.11.
void report(benchmark::State& state, double measuredMs, double lineMsEach, std::int64_t runs)
{
    state.counters["op_ms"] = measuredMs / double(runs);
    state.counters["line_ms"] = lineMsEach;
    state.counters["ratio"] = measuredMs / double(runs) / lineMsEach;
}

void BM_CardWriteFiveSectors(benchmark::State& state)
{
    setup();
    CardReaderSim sim;
    sim.setPaced(true);
    LocalConfig::setValue(QStringLiteral("ports/COM3"), sim.path());
    NullOperationView view;
    double measured = 0, line = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        // The received log is cleared so that the line time counts only this write and its beep.
        sim.clearReceived();
        const auto t0 = Clock::now();
        const CardResult r = WriteICCard(settings(), fullImage(), view);
        measured += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (r != crOk)
            state.SkipWithError("card write failed");
        // Let the beep reach the device before the next write and count its line time too.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The line time is computed after the 20 ms wait, outside the timed span.
        line = lineMs(sim.received(), 9600, true);
        ++runs;
    }
    report(state, measured, line, runs);
}

void BM_CardReadFiveSectors(benchmark::State& state)
{
    setup();
    CardReaderSim sim;
    sim.setPaced(true);
    LocalConfig::setValue(QStringLiteral("ports/COM3"), sim.path());
    NullOperationView view;
    // One write before the loop puts data on the simulated card, so each read finds the full
    // image.
    if (WriteICCard(settings(), fullImage(), view) != crOk)
        state.SkipWithError("card write failed");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    double measured = 0, line = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        sim.clearReceived();
        TCinfo image;
        const auto t0 = Clock::now();
        // The read reports its outcome in image.cerror rather than through a return value.
        ReadICCard(settings(), image, view);
        measured += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (image.cerror != crOk)
            state.SkipWithError("card read failed");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        line = lineMs(sim.received(), 9600, true);
        ++runs;
    }
    report(state, measured, line, runs);
}

void BM_UsageRecords240Blocks(benchmark::State& state)
{
    setup();
    RecordReaderSim rec;
    rec.setPaced(true);
    LocalConfig::setValue(QStringLiteral("ports/COM4"), rec.path());
    double measured = 0, line = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        rec.clearReceived();
        int failures = 0;
        const auto t0 = Clock::now();
        // Opening and closing the port fall inside the timed span, so the measured time spans the
        // whole session.
        if (OpenCom19200(4) != ComOpened)
            state.SkipWithError("record reader port did not open");
        // The framing used for every block is picked once from RecReaderCheck's answer.
        const RecFraming framing = RecReaderCheck() ? RecFraming::Headers : RecFraming::None;
        RecordBlockData block{};
        // All 240 blocks are read even after a failure, and each non-zero return adds one to the
        // failure count.
        for (int b = 1; b <= 240; ++b)
            failures += RecReaderReadBlock(block, b, framing) != 0;
        CloseCom();
        measured += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (failures)
            state.SkipWithError("a block failed");
        line = lineMs(rec.received(), 19200, false);
        ++runs;
    }
    report(state, measured, line, runs);
}

} // namespace

BENCHMARK(BM_CardWriteFiveSectors)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CardReadFiveSectors)->Unit(benchmark::kMillisecond)->Iterations(5);
// A single iteration reads 240 blocks.
BENCHMARK(BM_UsageRecords240Blocks)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
