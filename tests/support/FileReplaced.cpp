/*
 * Implements FileReplaced. The constructor renames the database to old.mdb in the same directory
 * and, for AnotherFile, writes in its place the bytes of a copy whose community number is 2. The
 * destructor clears the path and renames the moved file back. pathHoldsWhatWasPutThere compares
 * the path with what the constructor wrote.
 */
#include "FileReplaced.h"

#include "TempDatabase.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another community's database: a copy of this one with community number 2.
QByteArray anotherCommunity(const QString& path)
{
    // The copy exists only long enough to be edited and read into memory, so nothing beside the
    // database is left behind.
    const QString copy = path + QStringLiteral(".another");
    EXPECT_TRUE(QFile::copy(path, copy));
    EXPECT_TRUE(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                QFile::ReadOther));
    sqlite3* other = nullptr;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(copy).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "UPDATE config SET xqno = '2'", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(other);
    sqlite3_close(other);
    const QByteArray content = contentOf(copy);
    QFile::remove(copy);
    return content;
}

} // namespace

FileReplaced::FileReplaced(TempDatabase& db, Way way)
    : m_db(db), m_way(way), m_movedTo(db.dir() + QStringLiteral("/old.mdb"))
{
    // The copy must be taken before the rename below, while db.path() still names the original
    // file.
    if (way == Way::AnotherFile)
        m_putThere = anotherCommunity(db.path());
    EXPECT_TRUE(QFile::rename(db.path(), m_movedTo));
    if (way == Way::AnotherFile) {
        QFile f(db.path());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(m_putThere), m_putThere.size());
    }
}

FileReplaced::~FileReplaced()
{
    // QFile::rename refuses an existing destination, so whatever stands at the path is removed
    // first.
    QFile::remove(m_db.path());
    EXPECT_TRUE(QFile::rename(m_movedTo, m_db.path()));
}

bool FileReplaced::pathHoldsWhatWasPutThere() const
{
    // With nothing put there, success means the path is still empty.
    if (m_way == Way::NoFile)
        return !QFile::exists(m_db.path());
    return contentOf(m_db.path()) == m_putThere;
}

const char* wayName(FileReplaced::Way way)
{
    switch (way) {
    case FileReplaced::Way::AnotherFile:
        return "AnotherFile";
    case FileReplaced::Way::NoFile:
        return "NoFile";
    }
    return "?";
}
