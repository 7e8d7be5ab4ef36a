#include "Connection.h"

#include "DataError.h"

#include <QFile>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Which file a path names: two paths, or one path at two moments, name the same file when both
// agree.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino};
}

// The file each connection opened, by connection name. Connections live on several threads.
std::mutex openedFilesGuard;
QHash<QString, FileIdentity>& openedFiles()
{
    static QHash<QString, FileIdentity> files;
    return files;
}

std::optional<FileIdentity> openedFile(const QString& connectionName)
{
    const std::lock_guard lock(openedFilesGuard);
    const auto it = openedFiles().constFind(connectionName);
    if (it == openedFiles().constEnd())
        return std::nullopt;
    return *it;
}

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

DataError replaced(const QString& file)
{
    return DataError(databaseReplacedMessage(file), DataError::Cause::Replaced);
}

} // namespace

sqlite3* engineHandle(const QSqlDriver* driver)
{
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

bool openAndRememberFile(const QString& connectionName)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    const QString path = db.databaseName();
    // The engine opens the file somewhere in between: when both looks find the file the
    // connection opened before, that is the file it opened.
    const std::optional<FileIdentity> before = identityOf(path);
    if (!db.open())
        return false;
    const std::optional<FileIdentity> after = identityOf(path);
    const std::optional<FileIdentity> remembered = openedFile(connectionName);
    if (!before || before != after || (remembered && remembered != after)) {
        db.close();
        throw replaced(path);
    }
    const std::lock_guard lock(openedFilesGuard);
    openedFiles().insert(connectionName, *after);
    return true;
}

void forgetFile(const QString& connectionName)
{
    const std::lock_guard lock(openedFilesGuard);
    openedFiles().remove(connectionName);
}

QSqlDatabase connectionFor(const QString& connectionName, StatementUse use)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    const std::optional<FileIdentity> opened = openedFile(connectionName);
    if (!db.isValid() || !opened)
        return db;
    // A connection left closed by a reopen that failed is opened again as well.
    sqlite3* engine = db.isOpen() ? engineHandle(db.driver()) : nullptr;
    if (engine && !sqlite3_get_autocommit(engine))
        return db; // inside a transaction: the file it holds is the one written
    const QString path = db.databaseName();
    const auto stillOpenedFile = [&] { return identityOf(path) == opened; };
    if (use == StatementUse::Write && !stillOpenedFile())
        throw replaced(path);
    if (engine && (sqlite3_db_readonly(engine, "main") != 1 || statementRunning(engine)))
        return db;
    if (openedReadOnlyOnPurpose(db))
        return db;
    // What the engine tries first when it opens the file: writing it. Fails on the mode and on a
    // read-only mount alike.
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return db;
    if (use == StatementUse::Read && !stillOpenedFile()) {
        if (!engine)
            throw replaced(path);
        return db;
    }
    db.close();
    if (!openAndRememberFile(connectionName)) {
        const QSqlError error = db.lastError();
        bool ok = false;
        const int code = error.nativeErrorCode().toInt(&ok);
        throw statementError(path, QStringLiteral("打开"), ok ? code : SQLITE_CANTOPEN, error.text());
    }
    return db;
}
