#include "DataError.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace {

int resultCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code : SQLITE_ERROR;
}

QString fileOf(const QSqlDriver* driver)
{
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return {};
    sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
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
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool isBusy(const QSqlError& error) { return isBusyCode(resultCode(error)); }

bool isReadOnlyCode(int code)
{
    const int primary = code & 0xFF;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN;
}

QString stopSentence(const StopOutcome& stop, const QString& advice)
{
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

QString databaseReadOnlyMessage(const QString& file, const StopOutcome& stop)
{
    const QFileInfo info(file);
    return QStringLiteral("数据库文件 %1 (目录 %2) 不能写入，").arg(info.fileName(), info.absolutePath()) +
           stopSentence(stop, QStringLiteral("请让本系统能写入该文件和它所在的目录"
                                             "（检查两者的权限，以及磁盘是否以只读方式挂载）后"));
}

DataError statementError(const QString& file, const QString& what, int code, const QString& text)
{
    if (isBusyCode(code))
        return DataError(databaseBusyMessage(file), DataError::Cause::Busy);
    if (isReadOnlyCode(code))
        return DataError(databaseReadOnlyMessage(file), DataError::Cause::ReadOnly);
    return DataError(what.isEmpty() ? text : QStringLiteral("%1: %2").arg(what, text));
}

DataError statementError(const QSqlQuery& failed, const QString& what)
{
    return statementError(fileOf(failed.driver()), what, resultCode(failed.lastError()),
                          failed.lastError().text());
}

DataError statementError(const QSqlDatabase& db, const QString& what, const QSqlError& error)
{
    return statementError(fileOf(db.driver()), what, resultCode(error), error.text());
}
