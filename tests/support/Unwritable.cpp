#include "Unwritable.h"

#include "TempDatabase.h"
#include "UnprivilegedRun.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// false fetches the existing connection without opening it, so reopen decides when it opens.
QSqlDatabase connection() { return QSqlDatabase::database(DM4->connectionName(), false); }

void run(const QString& statement)
{
    QSqlQuery q(connection());
    EXPECT_TRUE(q.exec(statement)) << statement.toStdString() << ": " << q.lastError().text().toStdString();
}

constexpr auto ReadOnlyFile = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr auto ReadOnlyDirectory = ReadOnlyFile | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

} // namespace

// m_options keeps the connection's original options, which the read-only reopen extends and the
// destructor restores.
Unwritable::Unwritable(TempDatabase& db, Way way) : m_db(db), m_way(way), m_options(connection().connectOptions())
{
    EXPECT_FALSE(runsAsRoot() && (way == Way::FileMode || way == Way::DirectoryMode))
        << wayName(way) << " stops nothing as root: the test must ask ranAsUnprivilegedUser first";
    switch (way) {
    case Way::ReadOnlyOpen:
        reopen(m_options + QStringLiteral(";QSQLITE_OPEN_READONLY"));
        break;
    case Way::QueryOnly:
        run(QStringLiteral("PRAGMA query_only = 1"));
        break;
    case Way::FileMode:
        // An open connection keeps the access it was opened with: opened again, as when the
        // program starts on a file of this mode.
        EXPECT_TRUE(QFile::setPermissions(db.path(), ReadOnlyFile));
        reopen(m_options);
        break;
    case Way::DirectoryMode:
        // The file keeps its mode; only new files in the directory, such as SQLite's journal, are
        // refused.
        EXPECT_TRUE(QFile::setPermissions(db.dir(), ReadOnlyDirectory));
        break;
    }
}

Unwritable::~Unwritable()
{
    switch (m_way) {
    case Way::ReadOnlyOpen:
        reopen(m_options);
        break;
    case Way::QueryOnly:
        run(QStringLiteral("PRAGMA query_only = 0"));
        break;
    case Way::FileMode:
        // The connection stays as it is: the program must find out by itself that it can write.
        QFile::setPermissions(m_db.path(), ReadOnlyFile | QFile::WriteOwner);
        break;
    case Way::DirectoryMode:
        // Owner write comes back, giving 0755, so the temporary directory can be changed and
        // removed again.
        QFile::setPermissions(m_db.dir(), ReadOnlyDirectory | QFile::WriteOwner);
        break;
    }
}

bool Unwritable::ranAsUnprivilegedUser(Way way)
{
    // False for ways that work as root and when not root, so the caller runs the body itself; true
    // means the child already ran it.
    if ((way != Way::FileMode && way != Way::DirectoryMode) || !runsAsRoot())
        return false;
    runThisTestAsUnprivilegedUser();
    return true;
}

void Unwritable::reopen(const QString& options)
{
    QSqlDatabase db = connection();
    // Options take effect at the next open, so the connection is closed before they are set.
    db.close();
    db.setConnectOptions(options);
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
}

const char* wayName(Unwritable::Way way)
{
    switch (way) {
    case Unwritable::Way::ReadOnlyOpen:
        return "ReadOnlyOpen";
    case Unwritable::Way::QueryOnly:
        return "QueryOnly";
    case Unwritable::Way::FileMode:
        return "FileMode";
    case Unwritable::Way::DirectoryMode:
        return "DirectoryMode";
    }
    // Reached only for a value outside the enum.
    return "?";
}
