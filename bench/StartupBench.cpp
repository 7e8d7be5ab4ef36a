// Start-up of the main window on a fresh database and on one seeded at full community size
// (65,000 owners, 500 property cards, 250 elevators, 500,000 card-issue records): wall time from
// creating the window to its first paint, and resident memory.
#include "DataModule.h"
#include "DialogRunner.h"
#include "Forms.h"
#include "LoginSession.h"
#include "MainUnit.h"
#include "NewDatabase.h"
#include "LocalConfig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

class SilentMessages : public MessageService {
public:
    int show(const MessageRequest& r) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(r.text));
        return mrOk;
    }
};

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

void seed(TDM4& dm, int owners, int staff, int elevators, int records)
{
    QSqlDatabase db = QSqlDatabase::database(dm.connectionName());
    db.transaction();
    QSqlQuery q(db);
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
    const QString floors = QString(64, u'0').replace(0, 8, QStringLiteral("11111111"));
    for (int i = 1; i <= owners; ++i) {
        q.addBindValue(QString::number(i));
        q.addBindValue(QStringLiteral("业主%1").arg(i));
        q.addBindValue(QStringLiteral("%1栋%2室").arg(i % 40 + 1).arg(i % 3000));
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
    for (int i = 0; i < records; ++i) {
        const int card = i % owners + 1;
        q.addBindValue(QStringLiteral("2026/%1/%2").arg(i % 12 + 1, 2, 10, QChar(u'0')).arg(i % 28 + 1, 2, 10, QChar(u'0')));
        q.addBindValue(QStringLiteral("%1:%2:%3").arg(i % 24, 2, 10, QChar(u'0')).arg(i % 60, 2, 10, QChar(u'0')).arg(i % 59, 2, 10, QChar(u'0')));
        q.addBindValue(QString::number(card));
        q.addBindValue(QStringLiteral("业主%1").arg(card));
        q.addBindValue(QStringLiteral("%1栋%2室").arg(card % 40 + 1).arg(card % 3000));
        q.exec();
    }
    db.commit();
}

void measure(const QString& label, const QString& path, SilentMessages& messages)
{
    TDM4 dm(path);
    DM4 = &dm;
    LoginUserName = QStringLiteral("admin");
    LoginUserRight = QStringLiteral("1");
    DialogRunner dialogs;
    const long before = memoryKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    {
        TMainForm main(messages, dialogs);
        MainForm = &main;
        main.FormCreate();
        createForms(&main);
        main.show();
        QApplication::processEvents();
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
    LocalConfig::usePath(dir.filePath("vantrel.conf"));
    SilentMessages messages;
    NewDatabaseOptions options;
    options.adminName = QStringLiteral("admin");
    options.adminPassword = QStringLiteral("admin123");

    // One size a run, so the memory figure is that size's own: "fresh" or "full" (default).
    const bool full = !(argc > 1 && QByteArray(argv[1]) == "fresh");
    const QString path = dir.filePath(QStringLiteral("CardDbase.mdb"));
    createDatabase(path, options);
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
