// Reading an owner card back on the page 读卡信息 at full community size (65,000 owners with eight
// elevators each, 250 elevators, 130,000 storage addresses): from the click to the separator, with
// the modify-owner dialog opened and closed at once (its load included), against the simulated
// reader paced at the line speed; compared with the reading's own line time. The 200 ms settling
// pause after opening the port is left out. Also the modify dialog's load and save alone.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "BenchTiming.h"
#include "CardIO.h"
#include "CardReaderSim.h"
#include "DataModule.h"
#include "DialogRunner.h"
#include "Forms.h"
#include "LineTime.h"
#include "LocalConfig.h"
#include "LoginSession.h"
#include "MainCardHost.h"
#include "MainUnit.h"
#include "ModifyzinfoForm.h"
#include "ReadCardPage.h"
#include "SerialUnit.h"
#include "UserCardFlow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using bench::median;

// Full community size: 65,000 owner rows, each with eight elevator slots, so any owner number from
// 1 to 65000 exists after seeding.
constexpr int Owners = 65000;
constexpr int Elevators = 250;
// With 250 elevators, the storage rows make sequence numbers r / 250 + 1, running from 1 to 520.
constexpr int StorageRows = 130000;
// Every figure printed is the median of this many runs.
constexpr int Runs = 5;
// Lies within 1..65000, so the seeded owner table has this card number.
const QString ReadOwner = QStringLiteral("12345");

// Wraps the index onto 1..250 and pads it to three digits: e = 0 gives "电梯001", e = 249 gives
// "电梯250", and e = 250 gives "电梯001" again.
QString elevatorName(int e) { return QStringLiteral("电梯%1").arg(e % Elevators + 1, 3, 10, QLatin1Char('0')); }

// Any failed insert ends the process with status 1, so no figure is printed on a partly seeded
// database.
void exec(QSqlQuery& q)
{
    if (!q.exec()) {
        std::fprintf(stderr, "seed failed\n");
        std::exit(1);
    }
}

void seed(const QString& connection)
{
    QSqlDatabase db = QSqlDatabase::database(connection);
    // All inserts of the three tables go into one transaction, committed at the end of seed.
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO controlinfo (ControlNo, ControlName, 顶层楼层, 地下楼层) VALUES (?,?,?,?)"));
    for (int e = 0; e < Elevators; ++e) {
        // The bound values must follow the placeholder order: ControlNo, ControlName, 顶层楼层, 地下楼层.
        for (const QString& v : {QString::number(e + 1), elevatorName(e), QStringLiteral("30"), QStringLiteral("3")})
            q.addBindValue(v);
        exec(q);
    }
    // Fourteen base columns plus five per slot for eight slots give 54 columns, matched by the 54
    // placeholders built below.
    QString sql = QStringLiteral("INSERT INTO UserIcinfo (卡号, 姓名, 住址, 电话, 注销, 限制类型, 有效次数, 时段标志, "
                                 "星期限制, 起始时间, 截止时间, 创建日期, 创建时间, PassNew");
    QString marks = QStringLiteral("?,?,?,?,?,?,?,?,?,?,?,?,?,?");
    for (int n = 1; n <= 8; ++n) {
        sql += QStringLiteral(", kzqname%1, kzqno%1, lc%1, 顶层楼层%1, 地下楼层%1").arg(n);
        marks += QStringLiteral(",?,?,?,?,?");
    }
    q.prepare(sql + QStringLiteral(") VALUES (") + marks + u')');
    for (int o = 1; o <= Owners; ++o) {
        for (const QString& v :
             {QString::number(o), QStringLiteral("业主%1").arg(o), QStringLiteral("%1栋%2").arg(o % 40).arg(o % 900),
              QStringLiteral("138%1").arg(o, 8, 10, QLatin1Char('0')), QStringLiteral("1"), QStringLiteral("10"),
              QStringLiteral("300"), QStringLiteral("1"), QStringLiteral("0011111"), QStringLiteral("07:00:00"),
              QStringLiteral("22:00:00"), QStringLiteral("2024/05/06"), QStringLiteral("09:10:11"), QStringLiteral("1234")})
            q.addBindValue(v);
        for (int n = 1; n <= 8; ++n) {
            // Slots are 31 elevators apart, and 31 × 8 < 250, so an owner's eight slots name eight
            // different elevators. For owner 12345, slot 1 gives (12345 + 31) % 250 = 126, that is
            // "电梯127" with ControlNo 127.
            const int e = (o + 31 * n) % Elevators;
            QString lc(64, u'0');
            // Sixty-four '0's with index 7 and index (o + n) % 64 set to '1'. For o = 12345 and n
            // = 1 that is index 58; when both indices are 7, only one '1' is set.
            lc[7] = lc[(o + n) % 64] = u'1';
            for (const QString& v : {elevatorName(e), QString::number(e + 1), lc, QStringLiteral("30"), QStringLiteral("3")})
                q.addBindValue(v);
        }
        exec(q);
    }
    q.prepare(QStringLiteral("INSERT INTO 用户发卡 (控制器号, 卡ID, 存储地址) VALUES (?,?,?)"));
    for (int r = 0; r < StorageRows; ++r) {
        const int seq = r / Elevators + 1;
        q.addBindValue(elevatorName(r));
        q.addBindValue(QString::number(100000 + r));
        // The sequence number as two uppercase hex bytes, low byte first: seq 1 gives "0100", and
        // seq 520 (0x208) gives "0802".
        q.addBindValue(QStringLiteral("%1%2").arg(seq & 0xFF, 2, 16, QLatin1Char('0')).arg(seq >> 8, 2, 16, QLatin1Char('0')).toUpper());
        exec(q);
    }
    db.commit();
}

// Answers every box with OK.
class QuietMessages : public MessageService {
public:
    int show(const MessageRequest&) override { return mrOk; }
};

// The dialog double: the dialog is shown (and so loads its owner) and closed at once.
class OpenAndClose : public DialogRunner {
public:
    // Showing the dialog makes it load its owner; rejecting it at once returns the rejected result
    // to the caller.
    int showModal(QDialog& dialog) override
    {
        dialog.show();
        dialog.reject();
        return dialog.result();
    }
};

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // DM4 points at this run's data module and is cleared before dm is destroyed at the end of
    // main.
    TDM4 dm(bench::createBenchDatabase(dir));
    DM4 = &dm;
    QElapsedTimer seeding;
    seeding.start();
    seed(dm.connectionName());
    std::printf("seeded in %lld ms\n", seeding.elapsed());

    CardReaderSim sim;
    // Paced, the simulated reader answers at line speed, so the time measured includes real line
    // time.
    sim.setPaced(true);
    LocalConfig::setValue(QStringLiteral("ports/COM1"), sim.path());
    SetSleepHook([](int) {}); // the prescribed pauses are not part of the figures

    QuietMessages messages;
    OpenAndClose dialogs;
    const auto window = openBenchWindow(messages, dialogs);
    TMainForm& main = *window;

    MainCardHost host(main);
    // The reads below need a card on the simulated reader, so owner 12345's card is written first.
    if (MakeUserCard(host, ReadOwner).result != crOk) {
        std::fprintf(stderr, "the owner card was not made\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the closing beep reaches the reader

    std::vector<double> read, line;
    for (int run = 0; run < Runs; ++run) {
        // Both the page text and the reader's received bytes are cleared, so the check and the
        // line time cover this run only.
        main.iccontent->clear();
        sim.clearReceived();
        const auto t0 = std::chrono::steady_clock::now();
        // The click runs the whole read synchronously, including the modify dialog opened and
        // closed by OpenAndClose, so the time taken when it returns spans click to separator.
        main.readCardPage->spSkinButton30->click();
        read.push_back(msSince(t0));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The line time is taken from the bytes the reader received at 9600 baud, after the 50 ms
        // pause and outside the timed span.
        line.push_back(linetime::lineMs(sim.received(), 9600, true));
        // A run that did not decode is reported but still counted in the medians.
        if (!main.iccontent->toPlainText().contains(QStringLiteral("电梯名称：")))
            std::fprintf(stderr, "the owner card was not decoded\n");
    }
    const double readMs = median(read), lineMs = median(line);
    std::printf("owner card read back, click to separator: %.1f ms; line time %.1f ms; ratio %.3f (target 1.15)\n",
                readMs, lineMs, readMs / lineMs);

    auto& modify = *static_cast<TModifyzinfoForm*>(ModifyzinfoForm);
    std::vector<double> load, save;
    for (int run = 0; run < Runs; ++run) {
        // A different existing owner on each run: run 0 loads card 1, and run 4 loads 1 + 4 × 9973
        // = 39893.
        EditCardNo = QString::number(1 + run * 9973);
        const auto t0 = std::chrono::steady_clock::now();
        // Showing the dialog triggers its load, which is timed on its own.
        modify.show();
        load.push_back(msSince(t0));
        const auto t1 = std::chrono::steady_clock::now();
        // The save button's click is timed separately from the load.
        modify.spSkinButton1->click();
        save.push_back(msSince(t1));
    }
    std::printf("modify dialog load: %.2f ms; save: %.2f ms (target under 20 ms each)\n", median(load), median(save));
    DM4 = nullptr;
    return 0;
}
