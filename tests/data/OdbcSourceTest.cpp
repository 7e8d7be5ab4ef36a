// The ODBC user data source: written with the database's path, read back through the driver,
// rewritten unchanged, never written or able to create a file when the database is missing, and
// refused for paths the ODBC file cannot hold as one line.
#include "DataModule.h"
#include "OdbcSource.h"
#include "TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class OdbcSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // unixODBC keeps user sources in the file ODBCINI names.
        m_oldIni = qgetenv("ODBCINI");
        m_hadIni = qEnvironmentVariableIsSet("ODBCINI");
        qputenv("ODBCINI", m_ini.toUtf8());
        m_oldDir = QDir::currentPath();
    }
    void TearDown() override
    {
        QDir::setCurrent(m_oldDir);
        if (m_hadIni)
            qputenv("ODBCINI", m_oldIni);
        else
            qunsetenv("ODBCINI");
    }

    QMap<QString, QString> entry() const
    {
        QSettings ini(m_ini, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("CardDbase"));
        QMap<QString, QString> values;
        for (const QString& key : ini.childKeys())
            values[key] = ini.value(key).toString();
        return values;
    }
    QByteArray iniBytes() const
    {
        QFile f(m_ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Opens the source through the ODBC driver and reads the first property card's number.
    static QString readThroughOdbc(bool* opened)
    {
        QString number;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("odbc_test"));
            db.setDatabaseName(QStringLiteral("CardDbase"));
            *opened = db.open();
            if (*opened) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("SELECT \"卡号\" FROM wuyecard")) && q.next())
                    number = q.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("odbc_test"));
        return number;
    }

    QTemporaryDir m_home;
    QString m_ini = m_home.filePath(QStringLiteral("odbc.ini"));
    QByteArray m_oldIni;
    bool m_hadIni = false;
    QString m_oldDir;
};

TEST_F(OdbcSourceTest, RegistersTheDatabaseAndTheDriverReadsIt)
{
    TempDatabase db;
    Record row = DM4->wuyeADO.newRecord();
    row.setValue(u"卡号", QStringLiteral("65001"));
    DM4->wuyeADO.append(row);
    QDir::setCurrent(db.dir());
    ASSERT_TRUE(DbFileExists());

    QString error;
    ASSERT_TRUE(registerOdbcSource(&error)) << error.toStdString();
    const auto values = entry();
    EXPECT_EQ(values.value(QStringLiteral("Driver")), QStringLiteral("SQLite3"));
    EXPECT_EQ(values.value(QStringLiteral("Database")), QDir(db.dir()).absoluteFilePath(QStringLiteral("CardDbase.mdb")));
    EXPECT_EQ(values.value(QStringLiteral("Description")), QStringLiteral("我的数据源。"));
    EXPECT_EQ(values.value(QStringLiteral("NoCreat")), QStringLiteral("1"));

    bool opened = false;
    EXPECT_EQ(readThroughOdbc(&opened), QStringLiteral("65001"));
    EXPECT_TRUE(opened);

    const QByteArray first = iniBytes();
    ASSERT_TRUE(registerOdbcSource());
    EXPECT_EQ(iniBytes(), first);
}

TEST_F(OdbcSourceTest, WithoutTheFileNothingIsWrittenAndNothingCreated)
{
    QTemporaryDir empty;
    QDir::setCurrent(empty.path());
    EXPECT_FALSE(DbFileExists());
    EXPECT_TRUE(registerOdbcSource());
    EXPECT_FALSE(QFile::exists(m_ini));

    // A source left from an earlier registration whose file has gone neither opens nor creates it.
    TempDatabase db;
    QDir::setCurrent(db.dir());
    ASSERT_TRUE(registerOdbcSource());
    db.close();
    const QString file = QDir(db.dir()).absoluteFilePath(QStringLiteral("CardDbase.mdb"));
    ASSERT_TRUE(QFile::remove(file));
    QDir::setCurrent(empty.path());
    const QByteArray before = iniBytes();
    EXPECT_TRUE(registerOdbcSource());
    EXPECT_EQ(iniBytes(), before);
    bool opened = true;
    readThroughOdbc(&opened);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(QFile::exists(file));
}

// A directory (under base) whose database path is exactly bytes long in UTF-8, made of
// directories of up to 200 bytes each; it holds a file CardDbase.mdb.
QString directoryForPathOf(const QString& base, int bytes)
{
    const QString fileName = QStringLiteral("/CardDbase.mdb");
    QString dir = base;
    int missing = bytes - int(dir.toUtf8().size()) - int(fileName.size());
    while (missing > 0) {
        // Each part costs its name and a slash; never leave a remainder of 1 (a bare slash).
        int part = std::min(missing, 201);
        if (missing - part == 1)
            --part;
        dir += u'/' + QString(part - 1, u'd');
        missing -= part;
    }
    EXPECT_EQ(missing, 0);
    EXPECT_TRUE(QDir().mkpath(dir));
    QFile file(dir + fileName);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(int((dir + fileName).toUtf8().size()), bytes);
    return dir;
}

TEST_F(OdbcSourceTest, PathsTheFileCannotHoldAsOneLineAreRefusedBeforeAnythingIsWritten)
{
    QTemporaryDir base;
    const struct {
        QString name; // a directory under base holding the file; empty: a path of `bytes` bytes
        int bytes;
        bool accepted;
        const char* reason;
    } cases[] = {
        {QStringLiteral("x\n[Evil]\nDriver=/tmp/evil.so\n"), 0, false, "数据库路径含有换行符或空字符，ODBC 数据源未写入"},
        {QStringLiteral("x\r\ny"), 0, false, "数据库路径含有换行符或空字符，ODBC 数据源未写入"},
        {QStringLiteral("x\ry"), 0, false, "数据库路径含有换行符或空字符，ODBC 数据源未写入"},
        {QStringLiteral("目录 ;#=[]'\""), 0, true, nullptr}, // nothing here breaks the line
        {QString(), 900, true, nullptr},
        {QString(), 901, false, "数据库路径超过 900 字节，ODBC 数据源未写入"},
        {QString(), 995, false, "数据库路径超过 900 字节，ODBC 数据源未写入"},
        {QString(), 1000, false, "数据库路径超过 900 字节，ODBC 数据源未写入"},
        {QString(), 2000, false, "数据库路径超过 900 字节，ODBC 数据源未写入"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.isEmpty() ? std::to_string(c.bytes) : c.name.toStdString());
        QFile::remove(m_ini);
        QString dir;
        if (c.name.isEmpty()) {
            dir = directoryForPathOf(base.path() + QStringLiteral("/%1").arg(c.bytes), c.bytes);
        } else {
            dir = base.filePath(c.name);
            ASSERT_TRUE(QDir().mkpath(dir));
            QFile file(dir + QStringLiteral("/CardDbase.mdb"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir::setCurrent(dir));
        ASSERT_TRUE(DbFileExists());
        QString error;
        EXPECT_EQ(registerOdbcSource(&error), c.accepted);
        if (c.accepted) {
            // The whole path on one line, read as the installer library reads it (";" is no
            // comment inside a value there, as it would be for an ini reader of Qt's).
            const QByteArray path = QDir(dir).absoluteFilePath(QStringLiteral("CardDbase.mdb")).toUtf8();
            EXPECT_TRUE(iniBytes().contains("=" + path + "\n"));
            EXPECT_EQ(("\n" + iniBytes()).count("\n["), 1); // one section
        } else {
            EXPECT_EQ(error, QString::fromUtf8(c.reason));
            EXPECT_FALSE(QFile::exists(m_ini));
        }
    }

    // A refused path leaves an earlier registration as it was.
    QDir::setCurrent(directoryForPathOf(base.path() + QStringLiteral("/ok"), 300));
    ASSERT_TRUE(registerOdbcSource());
    const QByteArray before = iniBytes();
    QDir::setCurrent(base.filePath(QStringLiteral("x\n[Evil]\nDriver=/tmp/evil.so\n")));
    EXPECT_FALSE(registerOdbcSource());
    EXPECT_EQ(iniBytes(), before);
    EXPECT_FALSE(before.contains("[Evil]"));
}

// A directory named in another encoding (or in broken UTF-8): its path cannot be written as the
// UTF-8 text the ODBC file holds, and Qt's text of it names a file that does not exist. Refused
// with the reason, nothing written.
TEST_F(OdbcSourceTest, DirectoriesWhoseNamesAreNotUtf8AreRefused)
{
    QTemporaryDir base;
    const QByteArray root = QFile::encodeName(base.path()) + '/';
    const QByteArray names[] = {
        "\xff\xfe",
        "\xb5\xe7\xcc\xdd", // GBK
        "ok/\xc0\xaf",      // an overlong "/", in a directory below a good one
        "\xed\xa0\x80",     // a surrogate
        "a\xe6\x9c",        // cut short
    };
    ASSERT_EQ(::mkdir((root + "ok").constData(), 0700), 0);
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toHex().toStdString());
        const QByteArray dir = root + name;
        ASSERT_EQ(::mkdir(dir.constData(), 0700), 0);
        const QByteArray file = dir + "/CardDbase.mdb";
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ASSERT_EQ(::chdir(dir.constData()), 0);

        EXPECT_TRUE(DbFileExists());
        QString error;
        EXPECT_FALSE(registerOdbcSource(&error));
        EXPECT_EQ(error, QStringLiteral("数据库路径不是有效的 UTF-8 文本，ODBC 数据源未写入"));
        EXPECT_FALSE(QFile::exists(m_ini));

        ASSERT_TRUE(QDir::setCurrent(m_oldDir));
        EXPECT_EQ(::unlink(file.constData()), 0);
        EXPECT_EQ(::rmdir(dir.constData()), 0);
    }
}

} // namespace
