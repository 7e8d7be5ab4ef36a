// vantrel-readersim: runs a simulated card reader-writer (and optionally a record reader) on
// pseudo-terminals until interrupted, so the program can be tried without hardware.
#include "CardReaderSim.h"
#include "LocalConfig.h"
#include "RecordReaderSim.h"

#include <QSettings>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// Prints the option summary to standard output; callers then return 2 for a bad command line, or 0
// when the unknown argument was --help.
void usage()
{
    std::puts(
        "usage: vantrel-readersim [--card COMn] [--records COMn [--sample-records]] [--write-config]\n"
        "                         [--pace] [--serial 8-hex-digits] [--cpu] [--no-card] [--config FILE]\n"
        "  --card COMn      name of the card reader-writer's port (default COM1)\n"
        "  --records COMn   also run a record reader on a port of that name\n"
        "  --sample-records put five usage records on the record reader (cards 1 and 2)\n"
        "  --write-config   write ports/COMn = <pty> into the local settings for each device and\n"
        "                   remove the entries again on exit\n"
        "  --pace           send every byte at the line speed the program set (9600 / 19200)\n"
        "  --serial HEX     the card's serial number (default 11223344)\n"
        "  --cpu            the card is a CPU card\n"
        "  --no-card        start with no card on the reader\n"
        "  --config FILE    local settings file (default: $VANTREL_CONFIG or ~/.config/Vantrel/vantrel.conf)");
}

// A record reader's first block holding five records (card 1 three times, card 2 twice, in
// December 2026); the rest of the block stays FF, which lists nothing.
RecordReaderSim::Block sampleRecordBlock()
{
    // Each use becomes five bytes: card number low byte then high byte, year code in the top four
    // bits with the month below, day shifted left three over hour divided by four, then the hour's
    // low two bits over a six-bit minute.
    struct Use {
        int card, month, day, hour, minute;
    };
    const Use uses[] = {
        {1, 12, 1, 8, 5}, {2, 12, 1, 9, 40}, {1, 12, 1, 18, 30}, {2, 12, 2, 7, 15}, {1, 12, 2, 7, 45}};
    // Year code 10, which fits in the four bits above the month.
    constexpr int yearCode = 2026 - 2016;
    RecordReaderSim::Block block;
    block.fill(0xFF);
    std::size_t at = 0;
    // Traced for the first use {1, 12, 1, 8, 5}: 01 00, then 10<<4|12 = AC, 1<<3|8>>2 = 0A,
    // (8&3)<<6|5 = 05. Five uses fill bytes 0 to 24.
    for (const Use& u : uses) {
        block[at++] = std::uint8_t(u.card & 0xFF);
        block[at++] = std::uint8_t(u.card >> 8);
        block[at++] = std::uint8_t(yearCode << 4 | u.month);
        block[at++] = std::uint8_t(u.day << 3 | u.hour >> 2);
        block[at++] = std::uint8_t((u.hour & 3) << 6 | u.minute);
    }
    return block;
}

// A port name must be COM followed by a number above zero. toInt gives 0 for text such as COMx or
// COM0, so both are rejected. Callers upper-case the name first, so com3 is accepted as COM3.
bool validCom(const QString& name) { return name.size() > 3 && name.startsWith(QLatin1String("COM")) && name.mid(3).toInt() > 0; }

} // namespace

int main(int argc, char** argv)
{
    QString cardPort = QStringLiteral("COM1");
    QString recordPort;
    bool writeConfig = false, pace = false, cpu = false, noCard = false, sampleRecords = false;
    QString serialText = QStringLiteral("11223344");
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        // Takes the argument after an option as its value. An option at the end of the line with
        // no value prints usage and exits with 2.
        auto next = [&]() -> QString {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return QString::fromLocal8Bit(argv[++i]);
        };
        if (a == QLatin1String("--card")) cardPort = next().toUpper();
        else if (a == QLatin1String("--records")) recordPort = next().toUpper();
        else if (a == QLatin1String("--sample-records")) sampleRecords = true;
        else if (a == QLatin1String("--write-config")) writeConfig = true;
        else if (a == QLatin1String("--pace")) pace = true;
        else if (a == QLatin1String("--serial")) serialText = next();
        else if (a == QLatin1String("--cpu")) cpu = true;
        else if (a == QLatin1String("--no-card")) noCard = true;
        else if (a == QLatin1String("--config")) LocalConfig::usePath(next());
        else {
            usage();
            return a == QLatin1String("--help") ? 0 : 2;
        }
    }
    bool serialOk = serialText.size() == 8;
    // toUInt overwrites serialOk with whether the text parsed as hexadecimal, so the length is
    // tested again below. With the default 11223344 the value is 0x11223344.
    const uint serialValue = serialText.toUInt(&serialOk, 16);
    // Besides the serial and port names, --sample-records without --records is refused, since
    // there would be no record reader to hold the block.
    if (!serialOk || serialText.size() != 8 || !validCom(cardPort) ||
        (!recordPort.isEmpty() && !validCom(recordPort)) || (sampleRecords && recordPort.isEmpty())) {
        usage();
        return 2;
    }

    // Signals are taken by sigwait below, so block them before any device thread starts.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    CardKeys keys;
    // A failure to load the card keys ends the run with status 1 before any device is created.
    try {
        keys = CardKeys::load();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    CardReaderSim card(keys);
    card.setPaced(pace);
    SimCard c;
    // The serial goes onto the card most significant byte first: 11223344 becomes 11 22 33 44.
    c.serial = {std::uint8_t(serialValue >> 24), std::uint8_t(serialValue >> 16), std::uint8_t(serialValue >> 8),
                std::uint8_t(serialValue)};
    c.cpu = cpu;
    if (noCard)
        card.removeCard();
    else
        card.insertCard(c);
    std::unique_ptr<RecordReaderSim> records;
    if (!recordPort.isEmpty()) {
        // The record reader is created only when a port name was given. The sample records go into
        // block 1, and every other block keeps its FF fill.
        records = std::make_unique<RecordReaderSim>();
        records->setPaced(pace);
        if (sampleRecords)
            records->setBlock(1, sampleRecordBlock());
    }

    QStringList written;
    // Prints each device's pseudo-terminal path with its port name. Under --write-config it also
    // stores ports/<name> = path and remembers the key, so exactly these keys can be removed again
    // at exit.
    auto announce = [&](const char* what, const QString& port, const QString& path) {
        std::printf("%s: %s (%s)\n", what, qPrintable(path), qPrintable(port));
        if (writeConfig) {
            LocalConfig::setValue(QStringLiteral("ports/") + port, path);
            written << QStringLiteral("ports/") + port;
        }
    };
    announce("card reader-writer", cardPort, card.path());
    if (records)
        announce("record reader", recordPort, records->path());
    if (writeConfig)
        std::printf("local settings: %s\n", qPrintable(LocalConfig::path()));
    std::printf("running; Ctrl-C ends\n");
    std::fflush(stdout);

    int sig = 0;
    // The main thread sleeps here until SIGINT or SIGTERM arrives; the devices keep answering on
    // their own threads meanwhile.
    sigwait(&stopSignals, &sig);

    if (!written.isEmpty()) {
        // A fresh QSettings on the same file removes only the keys this run wrote and leaves other
        // entries alone.
        QSettings settings(LocalConfig::path(), QSettings::IniFormat);
        for (const QString& key : written)
            settings.remove(key);
    }
    // When a card is still on the reader at exit, prints its serial, the count of block writes and
    // beeps, then its non-zero blocks out of 64. Blocks 3, 7, 11 and so on up to 63 are always
    // skipped.
    if (const auto left = card.card()) {
        std::printf("card %s, %zu blocks written, %d beeps\n", qPrintable(serialText.toUpper()),
                    card.blocksWritten().size(), card.beeps());
        for (int b = 0; b < 64; ++b) {
            if (b % 4 == 3 || std::all_of(left->blocks[b].begin(), left->blocks[b].end(), [](auto v) { return v == 0; }))
                continue;
            std::printf("  block %2d:", b);
            for (auto v : left->blocks[b])
                std::printf(" %02X", v);
            std::printf("\n");
        }
    }
    return 0;
}
