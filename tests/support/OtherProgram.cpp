/*
 * Implements OtherProgram and dieInTheMiddleOfAChange. Each OtherProgram is its own named Qt
 * SQLite connection; hold() opens a transaction of the chosen kind through run(), and letGo() or
 * the destructor rolls it back. dieInTheMiddleOfAChange forks a child that changes the file
 * through the SQLite C API and exits with the transaction still open, leaving the journal behind.
 */
#include "OtherProgram.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

OtherProgram::OtherProgram(const QString& path)
{
    // Qt keys connections by name, so every instance gets a fresh one and never takes over
    // another's connection.
    static std::atomic<int> counter{0};
    m_connection = QStringLiteral("other-program-%1").arg(++counter);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    // A busy timeout of 0 makes this connection's statements fail at once on a lock conflict
    // instead of waiting.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
}

OtherProgram::~OtherProgram()
{
    {
        // The handle lives in an inner scope so no QSqlDatabase still refers to the connection
        // when removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        // Ends a hold the test did not let go; with no transaction open the ROLLBACK simply fails,
        // unchecked.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

void OtherProgram::run(const QString& statement)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    EXPECT_TRUE(q.exec(statement)) << statement.toStdString() << ": " << q.lastError().text().toStdString();
    // Steps through every row so the statement finishes; the lock it took stays with the open
    // transaction.
    while (q.next()) {
    }
}

void OtherProgram::hold(Hold how)
{
    switch (how) {
    case Hold::Write:
        run(QStringLiteral("BEGIN IMMEDIATE"));
        // Rewrites the row with its own value, so the write lock is taken and rollback changes
        // nothing.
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

void dieInTheMiddleOfAChange(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    const QFile::Permissions mode = QFile::permissions(path);
    ASSERT_TRUE(QFile::setPermissions(path, mode | QFile::WriteOwner));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only the engine and _exit here: nothing of the test's own state is touched.
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            ::_exit(2);
        // A cache of a few pages: the change no longer fits it and goes into the file before its
        // commit, behind the journal that undoes it.
        const char* change = "PRAGMA cache_size = 10;"
                             "BEGIN;"
                             "UPDATE config SET xqno = '999';"
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
                             " INSERT INTO CardRecord (\"卡号\", \"姓名\") SELECT i, printf('%.2000c', 'x') FROM n;";
        // Exit codes 2 and 3 tell a failed open from a failed change in the status the parent
        // reports.
        if (sqlite3_exec(db, change, nullptr, nullptr, nullptr) != SQLITE_OK)
            ::_exit(3);
        ::_exit(0); // dies: no rollback, no commit, the journal stays
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(QFile::setPermissions(path, mode));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the dying program failed early: " << status;
    ASSERT_TRUE(QFile::exists(path + QStringLiteral("-journal")));
}
