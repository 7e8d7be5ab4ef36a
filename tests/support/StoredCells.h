// Cells as the database engine holds them: written the way another program may write them (any
// bytes as a text, a number, NULL) and read back with their storage class, byte for byte.
#pragma once

#include "DataModule.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <ostream>

namespace storedcells
{

// A cell: its storage class as typeof() names it ("text", "integer", "real", "blob", "null") and
// its bytes (a number's as its text).
struct Cell {
    QByteArray type, bytes;
    bool operator==(const Cell&) const = default;
};

inline Cell text(const QByteArray& bytes)
{
    return {"text", bytes};
}
inline Cell blob(const QByteArray& bytes)
{
    return {"blob", bytes};
}
// A column declared as text turns a number stored into it into its text; one without a type keeps it.
inline Cell integer(const QByteArray& digits)
{
    return {"integer", digits};
}
inline Cell null()
{
    return {"null", {}};
}

inline void PrintTo(const Cell& c, std::ostream* os)
{
    *os << c.type.toStdString() << ' ' << c.bytes.toHex(' ').toStdString();
}

inline QSqlQuery query()
{
    return QSqlQuery(QSqlDatabase::database(DM4->connectionName()));
}

// One column of a row as another program may have written it, and the line that names it in the
// box an edit dialog shows when it opens (none when its field shows the text as it is).
struct KeptColumn {
    const char* column;
    Cell cell;
    const char* named;
};

inline void PrintTo(const KeptColumn& c, std::ostream* os)
{
    *os << c.column << ' ' << c.cell.bytes.toHex(' ').toStdString();
}

// The heading in that box above the texts the dialog cannot show as they are.
inline const QString KeptTexts = QStringLiteral("以下存储的文字无法如实显示，不改动则原样保存：");

// Writes cell into column of row rowId of table.
inline void store(const QString& table, const QString& column, qint64 rowId, const Cell& cell)
{
    QSqlQuery q = query();
    const QString value = cell.type == "null"      ? QStringLiteral("NULL")
                          : cell.type == "integer" ? QStringLiteral("CAST(? AS INTEGER)")
                          : cell.type == "blob"    ? QStringLiteral("?")
                                                   : QStringLiteral("CAST(? AS TEXT)");
    ASSERT_TRUE(
        q.prepare(QStringLiteral("UPDATE \"%1\" SET \"%2\" = %3 WHERE rowid = ?").arg(table, column, value)));
    if (cell.type != "null")
        q.addBindValue(cell.bytes); // bound as a blob: its bytes reach the cast unchanged
    q.addBindValue(rowId);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

// The cell in column of row rowId of table.
inline Cell stored(const QString& table, const QString& column, qint64 rowId)
{
    QSqlQuery q = query();
    q.prepare(QStringLiteral("SELECT typeof(\"%2\"), CAST(\"%2\" AS BLOB) FROM \"%1\" WHERE rowid = ?")
                  .arg(table, column));
    q.addBindValue(rowId);
    if (!q.exec() || !q.next())
        return {"<no row>", {}};
    return {q.value(0).toString().toUtf8(), q.value(1).toByteArray()};
}

} // namespace storedcells
