/*
 * Turns the engine's failures into DataError values for the operator. A failed query or statement
 * gives the file path, taken from the driver's engine handle, and a numeric result code, taken
 * from the error. statementError sorts that code into a cause. A cause other than Other gets a
 * stop message: the file name and directory, advice, and the shared stopSentence tail. Any other
 * code gets a sentence chosen by its primary code, with the statement and the engine's own text
 * added as detail. The advice pieces are shared with DataModule's start-up messages.
 */
#include "DataError.h"

#include "Connection.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace {

// Reads the driver's native code as a decimal number. Text that is not a number counts as
// SQLITE_ERROR, which falls to Cause::Other and the generic sentence.
int resultCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code : SQLITE_ERROR;
}

// What went wrong, in the operator's words, for a result code that is not a stop of its own.
QString failureOf(int code, const QString& file)
{
    // An empty file name (no engine handle, or none reported) gives the plain word for the
    // database instead of naming a file.
    const QString name = file.isEmpty() ? QStringLiteral("数据库")
                                        : QStringLiteral("数据库文件 %1 ").arg(QFileInfo(file).fileName());
    // Only the primary code picks the sentence: SQLITE_CONSTRAINT_UNIQUE (2067) has low byte 19,
    // SQLITE_CONSTRAINT, so it reads as a refused change.
    switch (code & 0xFF) {
    case SQLITE_CONSTRAINT:
        return QStringLiteral("%1拒绝了这项修改").arg(name);
    case SQLITE_IOERR:
        return QStringLiteral("读写%1时出错（磁盘或文件系统的输入输出错误）").arg(name);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("%1已损坏").arg(name);
    case SQLITE_NOMEM:
        return QStringLiteral("内存不足，%1的操作未能完成").arg(name);
    default:
        return QStringLiteral("%1的操作未能完成").arg(name);
    }
}

QString fileOf(const QSqlDriver* driver)
{
    sqlite3* db = engineHandle(driver);
    // The path the engine holds for its main database, not the name the connection was given; a
    // null handle gives an empty string.
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    return file ? QString::fromUtf8(file) : QString();
}

} // namespace

DataError::DataError(const QString& message, Cause cause)
    : std::runtime_error(message.toStdString()), m_cause(cause)
{
}

bool isBusyCode(int code)
{
    // Extended codes carry the primary code in their low byte.
    const int primary = code & 0xFF;
    // SQLITE_BUSY_SNAPSHOT (517) masks to 5, SQLITE_BUSY, so it counts as busy too.
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool isBusy(const QSqlError& error) { return isBusyCode(resultCode(error)); }

bool isReadOnlyCode(int code)
{
    // SQLITE_IOERR_DELETE is matched whole, so every other I/O error keeps the I/O sentence and
    // Cause::Other.
    const int primary = code & 0xFF;
    // The journal of a committed transaction is deleted last: in a directory that cannot be
    // written (where a journal was left before) that fails, and the engine rolls it back.
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || code == SQLITE_IOERR_DELETE;
}

bool isDiskFullCode(int code) { return (code & 0xFF) == SQLITE_FULL; }

// Matched whole: SQLITE_READONLY_DBMOVED (1032) has low byte 8, SQLITE_READONLY, so isReadOnlyCode
// accepts it as well, and the order in statementError decides.
bool isReplacedCode(int code) { return code == SQLITE_READONLY_DBMOVED; }

QString stopSentence(const StopOutcome& stop, const QString& advice)
{
    // With the default StopOutcome the tail reads 本次操作未能完成。 followed by the advice and then 重试。
    return QStringLiteral("%1。%2%3。").arg(stop.outcome, advice, stop.then);
}

QString closeOtherProgramsAdvice()
{
    return QStringLiteral("请关闭使用该文件的其他程序（如另一个本系统、备份或数据库查看工具）后");
}

QString databaseBusyMessage(const QString& file, const StopOutcome& stop)
{
    return QStringLiteral("数据库文件 %1 正被其他程序使用（已被锁定），").arg(QFileInfo(file).fileName()) +
           stopSentence(stop, closeOtherProgramsAdvice());
}

QString makeWritableAdvice()
{
    return QStringLiteral("请让本系统能写入该文件和它所在的目录（检查两者的权限，以及磁盘是否以只读方式挂载）后");
}

QString databaseReadOnlyMessage(const QString& file, const StopOutcome& stop)
{
    const QFileInfo info(file);
    return QStringLiteral("数据库文件 %1 (目录 %2) 不能写入，").arg(info.fileName(), info.absolutePath()) +
           stopSentence(stop, makeWritableAdvice());
}

QString databaseDiskFullMessage(const QString& file, const StopOutcome& stop)
{
    const QFileInfo info(file);
    return QStringLiteral("数据库文件 %1 (目录 %2) 所在的磁盘已满，")
               .arg(info.fileName(), info.absolutePath()) +
           stopSentence(stop, QStringLiteral("请在该磁盘上腾出空间后"));
}

QString databaseReplacedMessage(const QString& file, const StopOutcome& stop)
{
    const QFileInfo info(file);
    return QStringLiteral("数据库文件 %1 (目录 %2) 在本系统运行时被移走、删除或替换了，已不是本系统打开的那个文件，")
               .arg(info.fileName(), info.absolutePath()) +
           stopSentence(stop, QStringLiteral("请重新启动本系统后"));
}

QString databaseStopMessage(DataError::Cause cause, const QString& file, const StopOutcome& stop)
{
    switch (cause) {
    case DataError::Cause::Busy:
        return databaseBusyMessage(file, stop);
    case DataError::Cause::ReadOnly:
        return databaseReadOnlyMessage(file, stop);
    case DataError::Cause::DiskFull:
        return databaseDiskFullMessage(file, stop);
    case DataError::Cause::Replaced:
        return databaseReplacedMessage(file, stop);
    case DataError::Cause::Other:
        break;
    }
    // Other has no stop message and yields an empty string; statementError only asks for the four
    // stop causes.
    return {};
}

DataError statementError(const QString& file, const QString& what, int code, const QString& text)
{
    // The file moved away is told before the read-only code it is an extended code of.
    const DataError::Cause cause = isBusyCode(code)       ? DataError::Cause::Busy
                                   : isReplacedCode(code) ? DataError::Cause::Replaced
                                   : isReadOnlyCode(code) ? DataError::Cause::ReadOnly
                                   : isDiskFullCode(code) ? DataError::Cause::DiskFull
                                                          : DataError::Cause::Other;
    // A stop message uses the default outcome and carries neither what nor the engine's text.
    if (cause != DataError::Cause::Other)
        return DataError(databaseStopMessage(cause, file), cause);
    const QString detail = what.isEmpty() ? text : QStringLiteral("%1: %2").arg(what, text);
    return DataError(QStringLiteral("%1（数据库的说明：%2）").arg(failureOf(code, file), detail));
}

DataError statementError(const QSqlQuery& failed, const QString& what)
{
    // The file comes from the driver's engine handle, so it is empty when the driver holds no open
    // SQLite connection.
    return statementError(fileOf(failed.driver()), what, resultCode(failed.lastError()),
                          failed.lastError().text());
}

DataError statementError(const QSqlDatabase& db, const QString& what, const QSqlError& error)
{
    return statementError(fileOf(db.driver()), what, resultCode(error), error.text());
}
