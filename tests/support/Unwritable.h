// A database this program cannot write, in the ways an office meets one: opened read-only, a
// connection that refuses writes (PRAGMA query_only), the file's mode 0444, or its directory's
// mode 0555. Applied to DM4's connection on the test's database; undone when it ends the way an
// office undoes it: the connection is reopened only where the way itself is a connection opened
// read-only, never after the file's or the directory's mode is given back.
#pragma once

#include <QString>
#include <ostream>

class TempDatabase;

class Unwritable {
public:
    enum class Way { ReadOnlyOpen, QueryOnly, FileMode, DirectoryMode };

    Unwritable(TempDatabase& db, Way way);
    ~Unwritable();
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    // Root writes whatever the modes say: run as root, a test of FileMode or DirectoryMode runs
    // once more as an unprivileged user in a child process (runThisTestAsUnprivilegedUser) and
    // this returns true; the test ends there with the child's outcome. Otherwise false.
    static bool ranAsUnprivilegedUser(Way way);

private:
    void reopen(const QString& options);
    TempDatabase& m_db;
    Way m_way;
    QString m_options; // the connection's options before
};

// The name of a way, for test names and messages.
const char* wayName(Unwritable::Way way);
inline void PrintTo(Unwritable::Way way, std::ostream* out) { *out << wayName(way); }
