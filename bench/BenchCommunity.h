// The full-size community the record and card benchmarks share (65,000 owners, 250 elevators,
// 500,000 card-issue records, 130,000 storage addresses, 500 property-staff cards), seeded once
// per run, and a window that shows nothing.
#pragma once

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "CardFlow.h"
#include "DataModule.h"
#include "LoginSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace bench {

// Sizes of the seeded community; seed uses them as loop bounds, and the 500 property-staff card
// numbers start at 65001, just past the last owner number.
inline constexpr int Owners = 65000;
inline constexpr int Elevators = 250;
inline constexpr int CardRecords = 500000;
inline constexpr int StorageRows = 130000;
inline constexpr int PropertyCards = 500;

// A 64-character floor mask of '0' with position 7 set and position seed % 64 set. For example,
// seed 10 sets positions 7 and 10, while seed 7 or 71 sets only position 7. The seed must be
// non-negative, since a negative remainder would give a negative index.
inline QString floorBits(int seed)
{
    QString text(64, u'0');
    text[7] = u'1';
    text[seed % 64] = u'1';
    return text;
}

// Any failed insert ends the whole process, so no benchmark ever runs on a partly seeded database.
inline void exec(QSqlQuery& q)
{
    if (!q.exec()) {
        std::fprintf(stderr, "seed failed\n");
        std::abort();
    }
}

// One database for the whole run, seeded once.
class Community {
public:
    // Creates the database inside m_dir, publishes the data module as DM4 and signs in as admin
    // before seeding. Seeding writes through m_dm directly and is timed on its own.
    Community()
    {
        m_dm = std::make_unique<TDM4>(createBenchDatabase(m_dir));
        DM4 = m_dm.get();
        LoginUserName = QStringLiteral("admin");
        QElapsedTimer t;
        t.start();
        seed();
        std::fprintf(stderr, "seeded in %lld ms\n", t.elapsed());
    }
    // Clears the global before the members are destroyed, so DM4 never points at a freed data
    // module.
    ~Community() { DM4 = nullptr; }

private:
    void seed()
    {
        QSqlDatabase db = QSqlDatabase::database(m_dm->connectionName());
        db.transaction();
        QSqlQuery q(db);
        // Elevator numbers run from 1 to 250 and their names are padded to three digits, so 7
        // becomes 电梯007. Owner slots and storage rows refer to elevators by these names.
        q.prepare(QStringLiteral("INSERT INTO controlinfo (ControlNo, ControlName, 顶层楼层, 地下楼层) VALUES (?,?,?,?)"));
        for (int e = 1; e <= Elevators; ++e) {
            q.addBindValue(QString::number(e));
            q.addBindValue(QStringLiteral("电梯%1").arg(e, 3, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("30"));
            q.addBindValue(QStringLiteral("3"));
            exec(q);
        }
        q.prepare(QStringLiteral(
            "INSERT INTO UserIcinfo (卡号, 姓名, 住址, 电话, 注销, 限制类型, 有效次数, 有效日期, 时段标志, 星期限制, "
            "起始时间, 截止时间, 创建日期, 创建时间, PassNew, kzqname1, lc1, 顶层楼层1, kzqname2, lc2, 顶层楼层2) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        for (int n = 1; n <= Owners; ++n) {
            // Owner n names elevator n % 250 + 1 in slot 1 and (n + 7) % 250 + 1 in slot 2. For
            // example, n = 250 gives 电梯001 and 电梯008.
            const QString e1 = QStringLiteral("电梯%1").arg(n % Elevators + 1, 3, 10, QLatin1Char('0'));
            const QString e2 = QStringLiteral("电梯%1").arg((n + 7) % Elevators + 1, 3, 10, QLatin1Char('0'));
            // The 21 values are bound in the order of the column list above, so the two lists must
            // change together.
            for (const QString& v :
                 {QString::number(n), QStringLiteral("业主%1").arg(n), QStringLiteral("%1栋%2").arg(n % 40).arg(n % 900),
                  QStringLiteral("138%1").arg(n, 8, 10, QLatin1Char('0')), QStringLiteral("1"), QStringLiteral("11"),
                  QStringLiteral("300"), QStringLiteral("2027/12/31"), QStringLiteral("1"), QStringLiteral("0011111"),
                  QStringLiteral("07:00:00"), QStringLiteral("22:00:00"), QStringLiteral("2024/05/06"),
                  QStringLiteral("09:10:11"), QStringLiteral("1234"), e1, floorBits(n), QStringLiteral("30"), e2,
                  floorBits(n + 3), QStringLiteral("30")})
                q.addBindValue(v);
            exec(q);
        }
        q.prepare(QStringLiteral("INSERT INTO CardRecord (缴费日期, 缴费时间, 卡号, 姓名, 住址, 注销, 次数限制, 日期限制, "
                                 "创建时间, 操作员) VALUES (?,?,?,?,?,?,?,?,?,?)"));
        // Records cycle through the owners. 500,000 = 7 × 65,000 + 45,000, so owners 1 to 45,000
        // get eight records and the rest get seven.
        for (int r = 0; r < CardRecords; ++r) {
            const int n = r % Owners + 1;
            for (const QString& v :
                 {QStringLiteral("2024/%1/%2").arg(r / 50000 + 1, 2, 10, QLatin1Char('0')).arg(r % 28 + 1, 2, 10, QLatin1Char('0')),
                  QStringLiteral("10:%1:%2").arg(r / 60 % 60, 2, 10, QLatin1Char('0')).arg(r % 60, 2, 10, QLatin1Char('0')),
                  QString::number(n), QStringLiteral("业主%1").arg(n), QStringLiteral("%1栋%2").arg(n % 40).arg(n % 900),
                  QStringLiteral("1"), QStringLiteral("300"), QStringLiteral("2027/12/31"),
                  QStringLiteral("2024/05/06 09:10:11"), QStringLiteral("admin")})
                q.addBindValue(v);
            exec(q);
        }
        q.prepare(QStringLiteral("INSERT INTO 用户发卡 (控制器号, 卡ID, 存储地址) VALUES (?,?,?)"));
        // Each row's address comes from seq = r / 250 + 1, which ranges from 1 to 520. It is
        // written as the low byte and then the high byte, two upper-case hex digits each. For
        // example, seq 300 (0x12C) gives "2C01", and the card IDs are 100000 + r.
        for (int r = 0; r < StorageRows; ++r) {
            const int seq = r / Elevators + 1;
            q.addBindValue(QStringLiteral("电梯%1").arg(r % Elevators + 1, 3, 10, QLatin1Char('0')));
            q.addBindValue(QString::number(100000 + r));
            q.addBindValue(QStringLiteral("%1%2").arg(seq & 0xFF, 2, 16, QLatin1Char('0')).arg(seq >> 8, 2, 16, QLatin1Char('0')).toUpper());
            exec(q);
        }
        q.prepare(QStringLiteral("INSERT INTO wuyecard (卡号, 持卡人姓名, 持卡人电话, 所属部门, 注销状态, 有效期至, 备注) "
                                 "VALUES (?,?,?,?,?,?,?)"));
        // Every tenth card (i % 10 == 0) is stored with 注销状态 "1", and only odd-numbered cards get
        // an expiry date; even ones get an empty string.
        for (int i = 0; i < PropertyCards; ++i) {
            for (const QString& v : {QString::number(65001 + i), QStringLiteral("员工%1").arg(i), QStringLiteral("13900000000"),
                                     QStringLiteral("保安部"), i % 10 ? QStringLiteral("0") : QStringLiteral("1"),
                                     i % 2 ? QStringLiteral("2030/12/31") : QString(), QStringLiteral("夜班")})
                q.addBindValue(v);
            exec(q);
        }
        db.commit();
    }

    // m_dir is declared before m_dm, so it is destroyed after it, and the folder outlives the data
    // module that uses it.
    QTemporaryDir m_dir;
    std::unique_ptr<TDM4> m_dm;
};

// A function-local static: the first benchmark to call it pays for the seeding. Every later caller
// shares the same database, including whatever earlier benchmarks changed in it.
inline Community& community()
{
    static Community c;
    return c;
}

// A window that shows nothing and answers every box with OK.
class QuietHost : public CardFlowHost, public MessageService {
public:
    // Both message-box accessors hand out the same MessageBoxes, which is built over this host.
    MessageBoxes& spsm1() override { return m_boxes; }
    MessageBoxes& spSkinMessage1() override { return m_boxes; }
    MessageService& plainMessages() override { return *this; }
    OperationView& operationView() override { return m_view; }
    void appendCardRecordRow(const CardRecordRow& row) override { rows.push_back(row.cells); }
    // The answer to sx1 is whatever the benchmark has put in cpu.
    bool sx1() override { return cpu; }
    int show(const MessageRequest& r) override
    {
        last = r.text;
        return mrOk;
    }
    QString last;
    std::vector<QStringList> rows;
    bool cpu = false;

private:
    MessageBoxes m_boxes{*this};
    NullOperationView m_view;
};

// Makes one card per benchmark iteration with makeCard (returning its CardFlowOutcome) and
// returns the mean milliseconds per card; a card that was not made marks the benchmark failed.
template <typename F>
double timeCards(benchmark::State& state, F&& makeCard)
{
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const CardFlowOutcome out = makeCard();
        // Nanoseconds divided by 1e6 keep fractions of a millisecond.
        totalMs += t.nsecsElapsed() / 1e6;
        if (out.result != 0)
            state.SkipWithError("the card was not made");
    }
    return totalMs / double(state.iterations());
}

// The figures of a card made end to end: the whole card, the reader's part alone, what the flow
// spends beyond it, the flow's own steps timed directly and the waits recorded instead of slept.
inline void setCardCounters(benchmark::State& state, double cardMs, double readerMs, double stepsMs, double waitsMs)
{
    state.counters["steps_ms"] = stepsMs;
    state.counters["card_ms"] = cardMs;
    state.counters["reader_ms"] = readerMs;
    // The flow's time beyond the reader's part. For example, a 120 ms card with a 100 ms reader
    // part gives 20.
    state.counters["outside_ms"] = cardMs - readerMs;
    state.counters["waits_ms"] = waitsMs;
}

// Runs the registered benchmarks with the arguments given (a core application for the data
// module's queries); what main returns.
inline int runBenchmarks(int argc, char** argv)
{
    // The core application must exist before any benchmark runs the data module's queries. The
    // function returns 0 whatever the benchmarks report.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
