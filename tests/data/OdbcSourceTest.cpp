// The ODBC user data source: written with the database's path, read back through the driver,
// rewritten unchanged, and never written or able to create a file when the database is missing.
#include "DataModule.h"
#include "OdbcSource.h"
#include "TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
