// The programs run as a user runs them: vantrel refusing a database file at start-up, and
// vantrel-newdb ending every run with a message and a status, never with half a file.
#include "DataModule.h"
#include "NewDatabase.h"
#include "OtherProgram.h"
#include "PasswordHash.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct Outcome {
    int status = -1;
    QProcess::ExitStatus exit = QProcess::CrashExit;
    QString errors;
};

Outcome run(const QString& program, const QStringList& arguments, const QString& dir, const QByteArray& input = {})
{
    QProcess p;
    p.setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VANTREL_CONFIG"), dir + QStringLiteral("/vantrel.conf"));
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    return {p.exitCode(), p.exitStatus(), QString::fromUtf8(p.readAllStandardError())};
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace

TEST(VantrelStartUp, RefusesAFileItCannotOpenNamingItAndLeavingItAsItWas)
{
    for (const QByteArray& content : {QByteArray(), QByteArray(4096, 'x')}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("CardDbase.mdb"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const Outcome r = run(QStringLiteral(VANTREL_PROGRAM), {}, dir.path());
        EXPECT_EQ(r.exit, QProcess::NormalExit);
        EXPECT_EQ(r.status, 1) << content.size();
        EXPECT_TRUE(r.errors.contains(QStringLiteral("CardDbase.mdb"))) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(QStringLiteral("不是本系统能打开的数据库"))) << r.errors.toStdString();
        EXPECT_EQ(contentOf(path), content);
    }
}

// A good database that another program holds with an exclusive lock: the program waits its usual
// time, then says the file is in use and what to do, and ends as for any other start failure.
TEST(VantrelStartUp, ADatabaseAnotherProgramHoldsIsReportedAsInUse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CardDbase.mdb"));
    NewDatabaseOptions options;
    options.adminName = QStringLiteral("admin");
    options.adminPassword = QStringLiteral("admin123");
    createDatabase(path, options);
    OtherProgram other(path);
    other.hold(OtherProgram::Hold::Exclusive);
    const Outcome r = run(QStringLiteral(VANTREL_PROGRAM), {}, dir.path());
    EXPECT_EQ(r.exit, QProcess::NormalExit);
    EXPECT_EQ(r.status, 1);
    const QString inUse = QStringLiteral("数据库文件 CardDbase.mdb (目录 %1) 是一个数据库，但正被其他程序使用并锁定");
    EXPECT_TRUE(r.errors.contains(inUse.arg(dir.path()))) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("再启动本系统"))) << r.errors.toStdString();
}

TEST(NewDatabaseTool, CreatesADatabaseForAnyPassword)
{
    QTemporaryDir dir;
    const QString password = QStringLiteral("长") + QString(700, u'p'); // past what libcrypt takes
    const Outcome r = run(QStringLiteral(VANTREL_NEWDB), {"--admin", "admin", "--password-stdin", "--port", "COM3", "--sample"},
                      dir.path(), password.toUtf8() + '\n');
    ASSERT_EQ(r.exit, QProcess::NormalExit);
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    TDM4 dm(dir.filePath(QStringLiteral("CardDbase.mdb")));
    EXPECT_TRUE(PasswordHash::verify(password, dm.loginADO.findFirst()->value(u"用户密码")));
    EXPECT_EQ(dm.SyssetADO.findFirst()->value(u"ComPort"), QStringLiteral("COM3"));
    // The sample: an owner allowed on the sample elevator.
    const auto owner = dm.yuserADO.findFirst();
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->value(u"卡号"), QStringLiteral("1"));
    EXPECT_EQ(dm.devADO.recordCount({{QStringLiteral("ControlName"), owner->value(u"kzqname1")}}), 1);

    // Typed twice, as on a terminal (here through a pipe).
    const Outcome twice = run(QStringLiteral(VANTREL_NEWDB), {"--admin", "a", "--file", "second.mdb"}, dir.path(),
                              "pw 2\npw 2\n");
    ASSERT_EQ(twice.status, 0) << twice.errors.toStdString();
    TDM4 second(dir.filePath(QStringLiteral("second.mdb")));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("pw 2"), second.loginADO.findFirst()->value(u"用户密码")));
}

TEST(NewDatabaseTool, EveryFailureEndsWithAMessageAStatusAndNoFile)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("existing.mdb"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    const struct {
        const char* what;
        QStringList arguments;
        QByteArray input;
        int status;
        QString leftAlone; // a file that must stay as it was ("" : no file may appear)
    } cases[] = {
        {"no account name", {"--password-stdin"}, "pw\n", 2, ""},
        {"no password", {"--admin", "a", "--password-stdin"}, "", 1, ""},
        {"passwords differ", {"--admin", "a"}, "pw\nPW\n", 2, ""},
        {"file exists", {"--admin", "a", "--password-stdin", "--file", existing}, "pw\n", 1, existing},
        {"no such directory", {"--admin", "a", "--password-stdin", "--file", dir.filePath("no/such/x.mdb")}, "pw\n", 1, ""},
    };
    for (const auto& c : cases) {
        const Outcome r = run(QStringLiteral(VANTREL_NEWDB), c.arguments, dir.path(), c.input);
        EXPECT_EQ(r.exit, QProcess::NormalExit) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_TRUE(r.errors.contains(QStringLiteral("vantrel-newdb: "))) << c.what << ": " << r.errors.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("CardDbase.mdb")))) << c.what;
        if (!c.leftAlone.isEmpty()) {
            EXPECT_EQ(contentOf(c.leftAlone), QByteArray("keep")) << c.what;
        }
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("no"))));
}

TEST(NewDatabaseTool, RefusesAFileItCannotCreateBeforeAskingForThePassword)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("existing.mdb"));
    const QString plainFile = dir.filePath(QStringLiteral("plain"));
    const QString readOnly = dir.filePath(QStringLiteral("readonly"));
    for (const QString& path : {existing, plainFile}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("readonly")));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool permissionsBind = ::geteuid() != 0; // root writes into any directory
    const struct {
        QString file;
        QString reason;
    } cases[] = {
        {existing, QStringLiteral("已存在")},
        {dir.filePath(QStringLiteral("no/such/x.mdb")), QStringLiteral("不存在")},
        {plainFile + QStringLiteral("/x.mdb"), QStringLiteral("不存在")},
        {readOnly + QStringLiteral("/x.mdb"), QStringLiteral("不可写")},
    };
    for (const auto& c : cases) {
        if (c.reason == QStringLiteral("不可写") && !permissionsBind)
            continue;
        // No password on the input: a prompt would wait for it in vain.
        const Outcome r = run(QStringLiteral(VANTREL_NEWDB), {"--admin", "a", "--file", c.file}, dir.path());
        EXPECT_EQ(r.exit, QProcess::NormalExit) << c.file.toStdString();
        EXPECT_EQ(r.status, 1) << c.file.toStdString();
        EXPECT_FALSE(r.errors.contains(QStringLiteral("Password"))) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(c.reason)) << r.errors.toStdString();
        EXPECT_EQ(QFile::exists(c.file), c.file == existing) << c.file.toStdString();
    }
    EXPECT_EQ(contentOf(existing), QByteArray("keep"));
    EXPECT_EQ(contentOf(plainFile), QByteArray("keep"));
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
