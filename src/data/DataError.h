// The error a data access raises, and the one rule that turns a failed statement into one.
#pragma once

#include <QString>
#include <stdexcept>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

class DataError : public std::runtime_error {
public:
    // Why a statement failed, where the operator can do something about it.
    enum class Cause {
        Other,
        Busy,     // another program held the database locked for longer than the connection waits
        ReadOnly, // the database cannot be written (isReadOnlyCode)
        DiskFull, // the disk that holds the database (or its journal) is full (isDiskFullCode)
        // The database's path no longer names the file the program opened (moved away, deleted,
        // or another file put in its place): nothing is written until the program starts again.
        Replaced,
    };
    explicit DataError(const QString& message, Cause cause = Cause::Other);
    Cause cause() const { return m_cause; }
    bool busy() const { return m_cause == Cause::Busy; }
    bool readOnly() const { return m_cause == Cause::ReadOnly; }
    // The database could not be used as asked (busy, read-only, a full disk, replaced): the failure says
    // nothing about the data, and the operator is told so, never that the data is wrong or
    // missing.
    bool unavailable() const { return m_cause != Cause::Other; }

private:
    Cause m_cause = Cause::Other;
};

// What became of an operation that a cause stopped, and what the operator does once the cause is
// gone ("…后" and then this).
struct StopOutcome {
    QString outcome = QStringLiteral("本次操作未能完成");
    QString then = QStringLiteral("重试");
};

// The sentence that follows the cause of a stop: what became of the operation, what to do about
// the cause (advice, ending with "后") and then what. Every stop message ends with it.
QString stopSentence(const StopOutcome& stop, const QString& advice);

// What to do when another program holds the database, as every such message says it (ending
// with "后").
QString closeOtherProgramsAdvice();

// What to do when the database file or its directory cannot be written, as every such message
// says it (ending with "后").
QString makeWritableAdvice();

// What an operator reads when another program holds the database file: the file, what became of
// the operation and what to do.
QString databaseBusyMessage(const QString& file, const StopOutcome& stop = {});

// What an operator reads when the database file cannot be written: the file and its directory,
// what became of the operation and what to do.
QString databaseReadOnlyMessage(const QString& file, const StopOutcome& stop = {});

// What an operator reads when the disk that holds the database file is full.
QString databaseDiskFullMessage(const QString& file, const StopOutcome& stop = {});

// What an operator reads when the database file the program opened is no longer at its path: the
// file, what became of the operation, and that the program must be started again.
QString databaseReplacedMessage(const QString& file, const StopOutcome& stop = {});

// The message of the database file stopping an operation for cause (busy, read-only, disk full,
// replaced): one of the four above.
QString databaseStopMessage(DataError::Cause cause, const QString& file, const StopOutcome& stop = {});

// Whether the engine's result code says that another connection holds the database locked
// (SQLITE_BUSY, SQLITE_LOCKED, or one of their extended codes).
bool isBusyCode(int code);
// The same for a failed statement's error.
bool isBusy(const QSqlError& error);

// Whether the engine's result code says that the database cannot be written: opened read-only
// (the file's mode, a read-only mount, PRAGMA query_only) or its journal cannot be created or
// deleted beside it (a directory that cannot be written). SQLITE_READONLY and its extended codes,
// SQLITE_CANTOPEN, SQLITE_IOERR_DELETE.
bool isReadOnlyCode(int code);

// Whether the engine's result code says that the disk is full (SQLITE_FULL).
bool isDiskFullCode(int code);

// Whether the engine's result code says that the file it opened is no longer at its path
// (SQLITE_READONLY_DBMOVED, found when a write begins).
bool isReplacedCode(int code);

// The error of a statement on the database file that failed with the engine's result code and
// text. A locked database gives the busy message, a database that cannot be written the
// read-only message, a full disk the disk-full message and a file no longer at its path the
// replaced message, each naming the file and saying what to do; any other failure says in Chinese what went wrong, followed by what and the engine's
// text as a detail.
DataError statementError(const QString& file, const QString& what, int code, const QString& text);
// The same for a failed query, and for a failed statement on db (begin, commit, open).
DataError statementError(const QSqlQuery& failed, const QString& what);
DataError statementError(const QSqlDatabase& db, const QString& what, const QSqlError& error);
