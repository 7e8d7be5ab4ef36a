// The usage-record reading as the operator starts it (the read-card page's button, the real main
// window on the offscreen platform) against the paced record reader: 240 full blocks, 12,000
// records, every one named, with 65,000 owners and 500 property-staff cards in the database.
// Prints the whole time, the line time and the program's own time per block.
#include "BenchSupport.h"
#include "DataModule.h"
#include "LocalConfig.h"
#include "MainUnit.h"
#include "ReadCardPage.h"
#include "RecordReaderSim.h"
#include "ReportList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = createSeededDatabase(dir, QStringLiteral("COM4"), 65000, 500, 250, 0);

    // Owners 1..65000 and the named property-staff cards 65001..65300, spread over every block.
    RecordReaderSim rec;
    rec.setPaced(true);
    LocalConfig::setValue(QStringLiteral("ports/COM4"), rec.path());
    if (argc > 1) // a frame log with time stamps, to see where the time goes
        LocalConfig::setValue(QStringLiteral("reader/frameLog"), QString::fromLocal8Bit(argv[1]));
    int n = 0;
    for (int b = 1; b <= RecordReaderSim::BlockCount; ++b) {
        RecordReaderSim::Block block;
        for (int r = 0; r < 50; ++r, ++n) {
            const int card = n % 13 == 0 ? 65001 + n % 300 : 1 + (n * 5417) % 65000;
            const std::uint8_t bytes[5] = {std::uint8_t(card), std::uint8_t(card >> 8), 0x25, 0x23, 0x9E};
            std::copy(bytes, bytes + 5, block.begin() + 5 * r);
        }
        rec.setBlock(b, block);
    }

    TDM4 dm(path);
    DM4 = &dm;
    SilentMessages messages;
    const auto window = openBenchWindow(messages);
    TMainForm& main = *window;
    main.mpc->setCurrentIndex(0);
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    main.readCardPage->spSkinButton19->click();
    const double totalMs = double(timer.nsecsElapsed()) / 1e6;

    const ReportModel& list = main.readCardPage->RecordListView->items();
    int named = 0;
    for (int r = 0; r < list.rowCount(); ++r)
        named += !list.cell(r, 3).isEmpty();
    // The check (22-byte reply) and 240 blocks of 6 bytes out and 256 back, 10 bits a byte.
    const double lineMs = (6 + 22 + 240.0 * (6 + 256)) * 10 * 1000 / 19200;
    const double ownMs = totalMs - 200 - lineMs;
    QTextStream(stdout) << "usage records: " << list.rowCount() << " rows (" << named << " named) in "
                        << QString::number(totalMs / 1000, 'f', 2) << " s; line time "
                        << QString::number(lineMs / 1000, 'f', 2) << " s + 200 ms wait; limit "
                        << QString::number(1.05 * 240 * 262 * 10 / 19200, 'f', 1) << " s; program's own time "
                        << QString::number(ownMs / 240, 'f', 2) << " ms per block\n";
    MainForm = nullptr;
    DM4 = nullptr;
    return list.rowCount() == 12000 && named == 12000 ? 0 : 1;
}
