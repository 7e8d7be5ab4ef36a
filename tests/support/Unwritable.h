// A database this program cannot write, in the ways an office meets one: opened read-only, a
// connection that refuses writes (PRAGMA query_only), the file's mode 0444, or its directory's
// mode 0555. Applied to DM4's connection on the test's database; undone when it ends.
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

    // Whether the way stops this user: root writes whatever the modes say (tests skip then).
    static bool stopsThisUser(Way way);

private:
    void reopen(const QString& options);
    TempDatabase& m_db;
    Way m_way;
    QString m_options; // the connection's options before
};

// The name of a way, for test names and messages.
const char* wayName(Unwritable::Way way);
inline void PrintTo(Unwritable::Way way, std::ostream* out) { *out << wayName(way); }
