// The error a data access raises, and the one rule that turns a failed statement into one.
#pragma once

#include <QString>
#include <stdexcept>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

class DataError : public std::runtime_error {
public:
    explicit DataError(const QString& message, bool busy = false);
    // Another program held the database locked for longer than the connection waits.
    bool busy() const { return m_busy; }

private:
    bool m_busy = false;
};

// What an operator reads when another program holds the database file: the file, what became of
// the operation (outcome), and what to do.
QString databaseBusyMessage(const QString& file, const QString& outcome);
// What to do about it, as every such message says it; followed by when to try again.
QString closeOtherProgramsAdvice();

// Whether the engine's result code says that another connection holds the database locked
// (SQLITE_BUSY, SQLITE_LOCKED, or one of their extended codes).
bool isBusyCode(int code);
// The same for a failed statement's error.
bool isBusy(const QSqlError& error);

// The error of a statement on the database file that failed with the engine's result code and
// text. A locked database gives the busy message, which names the file and says what to do; any
// other failure keeps what and the engine's text.
DataError statementError(const QString& file, const QString& what, int code, const QString& text);
// The same for a failed query, and for a failed statement on db (begin, commit, open).
DataError statementError(const QSqlQuery& failed, const QString& what);
DataError statementError(const QSqlDatabase& db, const QString& what, const QSqlError& error);
