// The blacklist page at full community size (65,000 owners, 250 elevators, 500 property cards;
// one elevator every owner names, and typical ones of about 500 owners): elevator click, refresh,
// search, and both card flows end to end against the simulated reader, which answers at once so
// that only the program's own time is left (the prescribed waits are recorded, not slept).
// Median wall time of several runs each.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "BenchTiming.h"
#include "BlacklistPage.h"
#include "CardReaderSim.h"
#include "DataModule.h"
#include "DialogRunner.h"
#include "Forms.h"
#include "LocalConfig.h"
#include "LoginSession.h"
#include "MainUnit.h"
#include "ReportList.h"
#include "SerialUnit.h"
#include "ZxwuyeForm.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using bench::median;

constexpr int Owners = 65000;
constexpr int Elevators = 250;
constexpr int StaffCards = 500;
constexpr int Cancelled = 80; // all of them on the all-owner elevator's card
constexpr int Runs = 7;

// Answers every box with OK and remembers its text.
class LastBoxMessages : public MessageService {
public:
    int show(const MessageRequest& r) override
    {
        last = r.text;
        return mrOk;
    }
    QString last;
};

QString elevatorName(int e) { return QStringLiteral("电梯%1").arg(e, 3, 10, QLatin1Char('0')); }

void seed(TDM4& dm)
{
    QSqlDatabase db = QSqlDatabase::database(dm.connectionName());
    db.transaction();
    QSqlQuery q(db);
    q.prepare("INSERT INTO controlinfo (ControlNo, ControlName) VALUES (?, ?)");
    for (int e = 1; e <= Elevators; ++e) {
        q.addBindValue(QString::number(e));
        q.addBindValue(elevatorName(e));
        q.exec();
    }
    // Every owner names elevator 1 in slot 1; slots 2 and 3 spread over the others.
    q.prepare("INSERT INTO UserIcinfo (卡号, 姓名, 住址, 注销, kzqname1, kzqname2, kzqname3) VALUES (?,?,?,?,?,?,?)");
    for (int n = 1; n <= Owners; ++n) {
        q.addBindValue(QString::number(n));
        q.addBindValue(QStringLiteral("业主%1").arg(n % 20000));
        q.addBindValue(QStringLiteral("%1栋%2").arg(n % 40).arg(n % 900));
        q.addBindValue(n % (Owners / Cancelled) == 0 ? QStringLiteral("0") : QStringLiteral("1"));
        q.addBindValue(elevatorName(1));
        q.addBindValue(elevatorName(2 + n % (Elevators - 1)));
        q.addBindValue(elevatorName(2 + (n / 7) % (Elevators - 1)));
        q.exec();
    }
    q.prepare("INSERT INTO wuyecard (卡号, 持卡人姓名, 注销状态) VALUES (?, ?, ?)");
    for (int c = 0; c < StaffCards; ++c) {
        q.addBindValue(QString::number(65001 + c));
        q.addBindValue(QStringLiteral("员工%1").arg(c));
        q.addBindValue(c % 10 == 0 ? QStringLiteral("1") : QStringLiteral("0"));
        q.exec();
    }
    db.commit();
}

double timeIt(const std::function<void()>& prepare, const std::function<void()>& run)
{
    return median(bench::sortedRunsMs(Runs, run, prepare));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TDM4 dm(bench::createBenchDatabase(dir));
    DM4 = &dm;
    seed(dm);

    CardReaderSim sim;
    sim.insertCard(SimCard{});
    LocalConfig::setValue(QStringLiteral("ports/COM1"), sim.path());
    int waitedMs = 0;
    SetSleepHook([&](int ms) { waitedMs += ms; });

    LastBoxMessages messages;
    DialogRunner dialogs;
    const auto window = openBenchWindow(messages, dialogs);
    TBlacklistPage& page = *window->blacklistPage;
    ReportModel& owners = page.KZQYZlist->items();
    ReportModel& blacklist = page.KZQHMDlist->items();

    const auto select = [&](int elevatorRow) {
        page.spSkinListViewKZQ->selectRow(elevatorRow);
        page.spSkinListViewKZQClick();
    };
    const auto report = [](const char* what, double ms) { std::printf("%-52s %8.2f ms\n", what, ms); };

    for (const auto& [row, label] : {std::pair{0, "all-owner elevator"}, std::pair{1, "typical elevator"}}) {
        select(row);
        std::printf("%s: %d valid owners, %d blacklisted\n", label, owners.rowCount(), blacklist.rowCount());
        report("  elevator click", timeIt({}, [&] { select(row); }));
        report("  refresh", timeIt({}, [&] { page.refreshhmdKZQClick(); }));
        page.HMDSearchtj->setCurrentIndex(1);
        page.HMDSearchCon->setText(QStringLiteral("业主123"));
        report("  search by name", timeIt({}, [&] { page.spSkinButton17Click(); }));

        // 加入黑名单 of one owner, then 加入白名单 of the same owner.
        const auto tickFirstOwner = [&] {
            select(row);
            owners.setChecked(0, true);
        };
        const auto tickLastListed = [&] {
            select(row);
            blacklist.setChecked(blacklist.rowCount() - 1, true);
        };
        std::vector<double> black, white;
        const auto once = [&](const std::function<void()>& prepare, const std::function<void()>& run) {
            prepare();
            QElapsedTimer t;
            t.start();
            run();
            const double ms = t.nsecsElapsed() / 1e6;
            if (messages.last != QStringLiteral("黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"))
                std::printf("  unexpected: %s\n", qPrintable(messages.last));
            return ms;
        };
        for (int i = 0; i < Runs; ++i) {
            black.push_back(once(tickFirstOwner, [&] { page.spSkinButton40Click(); }));
            white.push_back(once(tickLastListed, [&] { page.spSkinButton41Click(); }));
        }
        report("  加入黑名单 (one owner, card written)", median(black));
        report("  加入白名单 (one owner, card written)", median(white));
    }
    // The property-staff cancellation dialog: filling its lists, and 制卡 after one more card was
    // cancelled, with the card written and the states stored (50 and more cancelled cards).
    std::printf("cancellation dialog, %d property cards\n", StaffCards);
    report("  showing (both lists filled)", timeIt({}, [] { zxwuyeForm->FormShow(); }));
    report("  制卡 (card written, states stored)", timeIt(
        [] {
            zxwuyeForm->FormShow();
            zxwuyeForm->videodevinfolist->items().setChecked(0, true);
            zxwuyeForm->spSkinButton3Click();
        },
        [] { zxwuyeForm->spSkinButton1Click(); }));
    if (messages.last != QStringLiteral("黑名单制作成功！"))
        std::printf("  unexpected: %s\n", qPrintable(messages.last));
    std::printf("prescribed waits recorded, not slept: %d ms in total\n", waitedMs);
    DM4 = nullptr;
    return 0;
}
