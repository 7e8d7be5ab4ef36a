#include "OtherProgram.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>

OtherProgram::OtherProgram(const QString& path)
{
    static std::atomic<int> counter{0};
    m_connection = QStringLiteral("other-program-%1").arg(++counter);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
}

OtherProgram::~OtherProgram()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

void OtherProgram::run(const QString& statement)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    EXPECT_TRUE(q.exec(statement)) << statement.toStdString() << ": " << q.lastError().text().toStdString();
    while (q.next()) {
    }
}

void OtherProgram::hold(Hold how)
{
    switch (how) {
    case Hold::Write:
        run(QStringLiteral("BEGIN IMMEDIATE"));
        run(QStringLiteral("UPDATE config SET xqno = xqno"));
        break;
    case Hold::Read:
        run(QStringLiteral("BEGIN"));
        run(QStringLiteral("SELECT count(*) FROM UserIcinfo"));
        break;
    case Hold::Exclusive:
        run(QStringLiteral("BEGIN EXCLUSIVE"));
        break;
    }
}

void OtherProgram::letGo() { run(QStringLiteral("ROLLBACK")); }

const char* holdName(OtherProgram::Hold how)
{
    switch (how) {
    case OtherProgram::Hold::Write:
        return "Write";
    case OtherProgram::Hold::Read:
        return "Read";
    case OtherProgram::Hold::Exclusive:
        return "Exclusive";
    }
    return "?";
}
