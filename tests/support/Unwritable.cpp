#include "Unwritable.h"

#include "TempDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QSqlDatabase connection() { return QSqlDatabase::database(DM4->connectionName(), false); }

void run(const QString& statement)
{
    QSqlQuery q(connection());
    EXPECT_TRUE(q.exec(statement)) << statement.toStdString() << ": " << q.lastError().text().toStdString();
}

constexpr auto ReadOnlyFile = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr auto ReadOnlyDirectory = ReadOnlyFile | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

} // namespace

Unwritable::Unwritable(TempDatabase& db, Way way) : m_db(db), m_way(way), m_options(connection().connectOptions())
{
    switch (way) {
    case Way::ReadOnlyOpen:
        reopen(m_options + QStringLiteral(";QSQLITE_OPEN_READONLY"));
        break;
    case Way::QueryOnly:
        run(QStringLiteral("PRAGMA query_only = 1"));
        break;
    case Way::FileMode:
        // An open connection keeps the access it was opened with: the mode counts from the next open.
        EXPECT_TRUE(QFile::setPermissions(db.path(), ReadOnlyFile));
        reopen(m_options);
        break;
    case Way::DirectoryMode:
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
        QFile::setPermissions(m_db.path(), ReadOnlyFile | QFile::WriteOwner);
        reopen(m_options);
        break;
    case Way::DirectoryMode:
        QFile::setPermissions(m_db.dir(), ReadOnlyDirectory | QFile::WriteOwner);
        break;
    }
}

bool Unwritable::stopsThisUser(Way way)
{
    return (way != Way::FileMode && way != Way::DirectoryMode) || geteuid() != 0;
}

void Unwritable::reopen(const QString& options)
{
    QSqlDatabase db = connection();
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
    return "?";
}
