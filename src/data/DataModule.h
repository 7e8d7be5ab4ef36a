// The data module: the one connection to the community database and one accessor per table,
// named as the rest of the system knows them. Created first at start-up, lives until the end.
#pragma once

#include "TableQuery.h"

#include <QString>

class TDM4 {
public:
    // How long a statement waits for a lock another program holds before it fails as busy.
    static constexpr int DefaultBusyWaitMs = 3000;

    // Opens dbPath and remembers which file it opened: the connection is never opened again on
    // another file (connectionFor). Raises DataError when the file is missing, is not a database
    // this program can open, is held locked by another program past busyWaitMs (busy()), or
    // cannot be read because it cannot be written (readOnly(): a change another program left
    // unfinished must be rolled back first); the file is never created here.
    explicit TDM4(const QString& dbPath, int busyWaitMs = DefaultBusyWaitMs);
    ~TDM4();
    TDM4(const TDM4&) = delete;
    TDM4& operator=(const TDM4&) = delete;

    // The database path of the current directory.
    static QString defaultPath();

    const QString& path() const { return m_path; }
    const QString& connectionName() const { return m_connection; }

    // ADOCommand1: runs one schema statement, as a write (connectionFor); raises DataError when
    // it fails.
    void execute(const QString& statement);

    // Runs fn in one transaction: all of its writes land, or none. Inside a transaction already
    // open it is a savepoint of that one: a failure raised in fn undoes fn's writes, and the
    // writes that stay land when the outer transaction commits.
    void transaction(const std::function<void()>& fn);

    // One transaction on the connection, or a savepoint inside the one already open; they end in
    // the reverse order of their beginning. Rolled back when it ends without commit().
    class Transaction {
    public:
        enum class Lock {
            Deferred, // the database is locked by the first read or write
            // Takes the database for writing at once and keeps every other connection from
            // reading or writing it until the end, so no other program can hold up the commit.
            // (In write-ahead-log mode readers go on; they never hold up a commit there.)
            // It also proves that the database can be written, with a write that is undone at
            // once. Only the outermost transaction takes it.
            Exclusive,
        };
        // The outermost transaction begins as every write does (connectionFor): refused when the
        // path no longer names the file that was opened, and on a connection opened afresh when
        // the engine holds it read-only although the file can be written now, so that a refusal
        // because the file could not be written lasts only as long as its cause.
        // Raises DataError: busy() when another program holds the database past the wait,
        // readOnly() when an exclusive transaction finds that the database cannot be written,
        // Cause::Replaced when the file is no longer at its path.
        explicit Transaction(TDM4& dm, Lock lock = Lock::Deferred);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // Raises DataError, the writes rolled back, when the commit fails.
        void commit();

    private:
        void rollback();
        QString savepoint() const;
        TDM4& m_dm;
        int m_level;
        bool m_open = false;
    };

private:
    QString m_path;
    QString m_connection; // declared before the queries, which are built from it
    int m_busyWaitMs;
    int m_depth = 0; // transactions open, the outermost included

public:
    TableQuery devADO;    // controlinfo
    TableQuery SyssetADO; // config
    TableQuery SUserADO;  // SaveUser
    TableQuery yuserADO;  // UserIcinfo
    TableQuery chargeADO; // charge
    TableQuery loginADO;  // login
    TableQuery HmdADO;    // hmd
    TableQuery wuyeADO;   // wuyecard
    TableQuery RecordADO; // CardRecord
    TableQuery ICcardADO; // 用户发卡

private:
    void connect();
    // Runs one statement as a write (connectionFor); raises DataError when it fails.
    void run(const QString& statement);
    // Inside a transaction: writes the first page and undoes it; raises statementError's
    // DataError when the database cannot be written.
    void proveWritable();
    void ensureLookupIndexes();
    void refreshAllFields();
};

// The program's one data module; set by start-up (and by tests).
extern TDM4* DM4;
