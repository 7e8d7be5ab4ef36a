// A second program on the same database file (another copy of this one, a backup tool, a
// database browser): a connection of its own that holds a lock until it lets go.
#pragma once

#include <QString>

class OtherProgram {
public:
    enum class Hold {
        Write,     // BEGIN IMMEDIATE and a write done: others may read but not write
        Read,      // BEGIN and a read: in rollback-journal mode no other connection may commit a write
        Exclusive, // BEGIN EXCLUSIVE: others may neither read nor write
    };

    explicit OtherProgram(const QString& path);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    void hold(Hold how);
    // Ends the transaction; the write of Hold::Write is undone.
    void letGo();

private:
    void run(const QString& statement);
    QString m_connection;
};

// The name of a hold, for test names and messages.
const char* holdName(OtherProgram::Hold how);
