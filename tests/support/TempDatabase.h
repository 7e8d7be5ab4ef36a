// A fresh community database in a temporary directory, opened as the program's DM4, with the
// local settings pointed at a file of its own.
#pragma once

#include "DataModule.h"
#include "NewDatabase.h"

#include <QTemporaryDir>
#include <memory>

class TempDatabase {
public:
    // A complete new database with an administrator "admin" / "admin123".
    TempDatabase();
    // An empty directory; call create() or createTables() and then open().
    explicit TempDatabase(bool empty);
    ~TempDatabase();

    QString path() const;
    QString dir() const { return m_dir.path(); }
    // busyWaitMs: how long a statement waits for another connection's lock.
    TDM4& open(int busyWaitMs = TDM4::DefaultBusyWaitMs);
    TDM4& dm() { return *m_dm; }
    void close();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDM4> m_dm;
    TDM4* m_previous = nullptr;
};
