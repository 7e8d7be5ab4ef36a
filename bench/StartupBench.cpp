// Start-up of the main window on a fresh database and on one seeded at full community size
// (65,000 owners, 500 property cards, 250 elevators, 500,000 card-issue records): wall time from
// creating the window to its first paint, and resident memory.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "DataModule.h"
#include "DialogRunner.h"
#include "MainUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

long memoryKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

void measure(const QString& label, const QString& path, SilentMessages& messages)
{
    TDM4 dm(path);
    DM4 = &dm;
    DialogRunner dialogs;
    const long before = memoryKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    {
        const auto main = openBenchWindow(messages, dialogs);
        const qint64 ms = timer.elapsed();
        QTextStream(stdout) << label << ": main window ready in " << ms << " ms; resident "
                            << memoryKb("VmRSS:") / 1024 << " MiB (was " << before / 1024 << " MiB before it, peak "
                            << memoryKb("VmHWM:") / 1024 << " MiB)\n";
        MainForm = nullptr;
    }
    DM4 = nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    SilentMessages messages;

    // One size a run, so the memory figure is that size's own: "fresh" or "full" (default).
    const bool full = !(argc > 1 && QByteArray(argv[1]) == "fresh");
    const QString path = bench::createBenchDatabase(dir);
    if (full) {
        TDM4 dm(path);
        QElapsedTimer t;
        t.start();
        seed(dm, 65000, 500, 250, 500000);
        QTextStream(stdout) << "seeded 65000 owners, 500 property cards, 250 elevators, 500000 records in "
                            << t.elapsed() << " ms\n";
    }
    measure(full ? QStringLiteral("full database") : QStringLiteral("fresh database"), path, messages);
    return 0;
}
