// What the data layer asks of the database engine behind a connection.
#pragma once

#include <QString>

class QSqlDriver;
struct sqlite3;

// The engine's handle behind a driver; null when the driver holds no open SQLite connection.
sqlite3* engineHandle(const QSqlDriver* driver);

// Run before a write begins. The engine opens a file it may not write (the file's mode, a
// read-only mount) read-only and keeps that connection read-only for good: once the file can be
// written again, every write would still be refused until the program restarts. So a connection
// the engine holds read-only, although it was not opened read-only on purpose
// (QSQLITE_OPEN_READONLY), is opened afresh as soon as the file can be written. Only between
// transactions and while no statement is running: nothing in progress loses its connection, and
// no lock is held across the reopen. Anything else leaves the connection as it is, and the write
// is refused as before. Raises DataError (read-only) when the file can no longer be opened.
void reopenIfHeldReadOnly(const QString& connectionName);
