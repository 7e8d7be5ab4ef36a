// A second program on the same database file (another copy of this one, a backup tool, a
// database browser): a connection of its own that holds a lock until it lets go; or one that
// dies in the middle of a change.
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

// Another program dies in the middle of a change to the database file at path (it sets the
// community number to 999 and adds rows to CardRecord): the pages it changed are partly in the
// file already, and its journal, from which the engine undoes them, stays beside the file. The
// program is a child process that ends without a word to the engine. It may write what this
// process may not: a file of mode 0444 is writable while it runs and gets its mode back.
// Fails the test unless the journal is there afterwards.
void dieInTheMiddleOfAChange(const QString& path);
