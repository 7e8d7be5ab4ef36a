// Benchmark database seeding and the main window for the window benchmarks.
#include "BenchSupport.h"

#include "BenchDatabase.h"
#include "DataModule.h"
#include "DialogRunner.h"
#include "Forms.h"
#include "LoginSession.h"
#include "MainUnit.h"

#include <QApplication>
#include <cstdio>

#include <QSqlDatabase>
#include <QSqlQuery>

// Uses the data module's own connection, so the inserts land in the database that dm opened.
void seed(TDM4& dm, int owners, int staff, int elevators, int records)
{
    QSqlDatabase db = QSqlDatabase::database(dm.connectionName());
    db.transaction();
    QSqlQuery q(db);
    // Only the number and the name ("1号梯", and so on) are bound per elevator. The timing columns
    // and the floor range are SQL literals.
    q.prepare("INSERT INTO controlinfo (ControlNo, ControlName, sxtime, dxtime, kzqtime, fkldtime, 地下楼层, 顶层楼层, 公共楼层) "
              "VALUES (?, ?, '5', '5', '5', '5', '2', '30', '1')");
    for (int i = 1; i <= elevators; ++i) {
        q.addBindValue(QString::number(i));
        q.addBindValue(QStringLiteral("%1号梯").arg(i));
        q.exec();
    }
    q.prepare("INSERT INTO UserIcinfo (卡号, 姓名, 住址, 电话, 注销, 限制类型, 星期限制, 起始时间, 截止时间, 时段标志, "
              "创建日期, 创建时间, kzqname1, kzqno1, lc1, 地下楼层1, 顶层楼层1) VALUES (?, ?, ?, '13800000000', '1', '00', "
              "'0000000', '01:00:00', '23:59:59', '0', '2026/01/01', '08:00:00', ?, ?, ?, '2', '30')");
    // A 64-character floor mask with its first eight positions set, shared by every owner.
    const QString floors = QString(64, u'0').replace(0, 8, QStringLiteral("11111111"));
    for (int i = 1; i <= owners; ++i) {
        q.addBindValue(QString::number(i));
        q.addBindValue(QStringLiteral("业主%1").arg(i));
        q.addBindValue(QStringLiteral("%1栋%2室").arg(i % 40 + 1).arg(i % 3000));
        // Owner i's elevator is i % elevators + 1, both by name and by number, matching a
        // controlinfo row. Elevators must be non-zero.
        q.addBindValue(QStringLiteral("%1号梯").arg(i % elevators + 1));
        q.addBindValue(QString::number(i % elevators + 1));
        q.addBindValue(floors);
        q.exec();
    }
    q.prepare("INSERT INTO wuyecard (卡号, 持卡人姓名, 持卡人电话, 所属部门, 注销状态, 有效期至, 备注) "
              "VALUES (?, ?, '13900000000', '保安部', '0', '2027/12/31', '')");
    for (int i = 0; i < staff; ++i) {
        q.addBindValue(QString::number(65001 + i));
        q.addBindValue(QStringLiteral("员工%1").arg(i));
        q.exec();
    }
    q.prepare("INSERT INTO CardRecord (缴费日期, 缴费时间, 卡号, 姓名, 住址, 注销, 次数限制, 日期限制, 创建时间, 操作员) "
              "VALUES (?, ?, ?, ?, ?, '1', '无限制', '无限制', '2026/01/01 08:00:00', 'admin')");
    // Cycles through the owners, so owners must be non-zero.
    for (int i = 0; i < records; ++i) {
        const int card = i % owners + 1;
        q.addBindValue(QStringLiteral("2026/%1/%2").arg(i % 12 + 1, 2, 10, QChar(u'0')).arg(i % 28 + 1, 2, 10, QChar(u'0')));
        // The hour, minute and second are i % 24, i % 60 and i % 59. For example, i = 100 gives
        // 04:40:41.
        q.addBindValue(QStringLiteral("%1:%2:%3").arg(i % 24, 2, 10, QChar(u'0')).arg(i % 60, 2, 10, QChar(u'0')).arg(i % 59, 2, 10, QChar(u'0')));
        q.addBindValue(QString::number(card));
        q.addBindValue(QStringLiteral("业主%1").arg(card));
        q.addBindValue(QStringLiteral("%1栋%2室").arg(card % 40 + 1).arg(card % 3000));
        q.exec();
    }
    db.commit();
}

QString createSeededDatabase(const QTemporaryDir& dir, const QString& comPort, int owners, int staff,
                             int elevators, int records)
{
    const QString path = bench::createBenchDatabase(dir, comPort);
    // This data module exists only for seeding and is destroyed on return, so callers open the
    // path again.
    TDM4 dm(path);
    seed(dm, owners, staff, elevators, records);
    return path;
}

int SilentMessages::show(const MessageRequest& r)
{
    std::fprintf(stderr, "box: %s\n", qPrintable(r.text));
    return mrOk;
}

std::unique_ptr<TMainForm> openBenchWindow(MessageService& messages)
{
    // A static runner outlives every window that keeps a reference to it.
    static DialogRunner dialogs;
    return openBenchWindow(messages, dialogs);
}

std::unique_ptr<TMainForm> openBenchWindow(MessageService& messages, DialogRunner& dialogs)
{
    // The login globals are set before the form is built, so start-up code sees an administrator.
    LoginUserName = QStringLiteral("admin");
    LoginUserRight = QStringLiteral("1");
    auto main = std::make_unique<TMainForm>(messages, dialogs);
    // The global MainForm is set before FormCreate and createForms run. The caller clears it
    // before the window goes away.
    MainForm = main.get();
    main->FormCreate();
    createForms(main.get());
    main->show();
    // Lets the first show and layout be handled before the window is returned.
    QApplication::processEvents();
    return main;
}
