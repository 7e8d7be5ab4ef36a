// The data layer's connections to the database file, and what a statement asks of its connection
// before it runs.
#pragma once

#include <QSqlDatabase>
#include <QString>

class QSqlDriver;
struct sqlite3;

// The engine's handle behind a driver; null when the driver holds no open SQLite connection.
sqlite3* engineHandle(const QSqlDriver* driver);

// Opens the connection on its database file and remembers which file that is (its device and
// inode): the connection is never opened again on another file, and nothing is written while its
// path names another file. False when the engine could not open it (db.lastError() says why).
// Raises DataError (replaced) when the path named another file when it was opened than right
// before.
bool openAndRememberFile(const QString& connectionName);

// Forgets the file of a connection that is being removed.
void forgetFile(const QString& connectionName);

// What a statement does with the database.
enum class StatementUse { Read, Write };

// The connection a statement of the data layer runs on; every statement, every write first of
// all, asks for it here. Between transactions and while no statement runs on it:
// - A write is refused with DataError (replaced) when the path no longer names the file the
//   connection opened (moved away, deleted, or another file put in its place). Nothing reaches
//   the file the connection holds, nor the one now at its path.
// - The engine opens a file it may not write (the file's mode, a read-only mount) read-only and
//   keeps that connection read-only for good: every write would be refused until the program
//   restarts, and a change another program left unfinished (its journal beside the file) could
//   not even be rolled back, so no read would work either. So a connection the engine holds
//   read-only, although it was not opened read-only on purpose (QSQLITE_OPEN_READONLY), is opened
//   afresh as soon as the file can be written, before a read as before a write, and only while
//   its path still names the file it opened; the engine rolls an unfinished change back on the
//   first read. A read on a connection whose file was replaced goes on reading the file it holds.
// Inside a transaction, or while a statement runs, the connection is handed over as it is:
// nothing in progress loses its connection, and no lock is held across a reopen. Raises
// DataError (read-only) when the file can no longer be opened. A connection opened elsewhere (not
// through openAndRememberFile) is handed over as it is.
QSqlDatabase connectionFor(const QString& connectionName, StatementUse use);
