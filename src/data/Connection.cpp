#include "Connection.h"

#include "DataError.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <sqlite3.h>
#include <unistd.h>

namespace {

bool openedReadOnlyOnPurpose(const QSqlDatabase& db)
{
    const QString options = db.connectOptions();
    for (const QStringView option : QStringView(options).split(u';', Qt::SkipEmptyParts))
        if (option.trimmed() == u"QSQLITE_OPEN_READONLY")
            return true;
    return false;
}

bool statementRunning(sqlite3* engine)
{
    for (sqlite3_stmt* s = sqlite3_next_stmt(engine, nullptr); s; s = sqlite3_next_stmt(engine, s))
        if (sqlite3_stmt_busy(s))
            return true;
    return false;
}

} // namespace

sqlite3* engineHandle(const QSqlDriver* driver)
{
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

void reopenIfHeldReadOnly(const QString& connectionName)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isValid())
        return;
    // A connection left closed by a reopen that failed is opened again as well.
    if (db.isOpen()) {
        sqlite3* engine = engineHandle(db.driver());
        if (!engine || !sqlite3_get_autocommit(engine) || sqlite3_db_readonly(engine, "main") != 1 ||
            statementRunning(engine))
            return;
    }
    if (openedReadOnlyOnPurpose(db))
        return;
    // What the engine tries first when it opens the file: writing it. Fails on the mode and on a
    // read-only mount alike.
    if (::access(QFile::encodeName(db.databaseName()).constData(), W_OK) != 0)
        return;
    db.close();
    if (!db.open()) {
        const QSqlError error = db.lastError();
        bool ok = false;
        const int code = error.nativeErrorCode().toInt(&ok);
        throw statementError(db.databaseName(), QStringLiteral("打开"), ok ? code : SQLITE_CANTOPEN, error.text());
    }
}
