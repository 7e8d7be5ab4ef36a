// The database file taken from under the running program, in the ways an office meets it: moved
// away (renamed to old.mdb) with another community's database copied to its path, or moved away
// with nothing in its place (to the program, the same as deleted). The connection DM4 holds still
// holds the file that was moved. Undone by putting the file back at its path.
#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

class TempDatabase;

class FileReplaced {
public:
    enum class Way {
        AnotherFile, // mode 0644, its community number 2
        NoFile,
    };

    FileReplaced(TempDatabase& db, Way way);
    ~FileReplaced();
    FileReplaced(const FileReplaced&) = delete;
    FileReplaced& operator=(const FileReplaced&) = delete;

    // Whether the path holds, byte for byte, what was put there (true when nothing was put).
    bool pathHoldsWhatWasPutThere() const;
    // Where the file the program opened is now.
    QString movedTo() const { return m_movedTo; }

private:
    TempDatabase& m_db;
    Way m_way;
    QString m_movedTo;
    QByteArray m_putThere;
};

// The name of a way, for test names and messages.
const char* wayName(FileReplaced::Way way);
inline void PrintTo(FileReplaced::Way way, std::ostream* out) { *out << wayName(way); }
