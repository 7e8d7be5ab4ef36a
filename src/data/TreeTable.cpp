// Statements of the tree utility over its self-referencing table.
#include "TreeTable.h"

#include "Record.h"
#include "TableQuery.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <limits>

namespace {
const QString Succeeded = QStringLiteral("执行成功！");
const QString NoIdLeft = QStringLiteral("节点编号已达上限！");
const QString UnusableId = QStringLiteral("节点编号无效，禁止删除！");

QVariant id(qint64 value) { return QVariant::fromValue<qint64>(value); }
} // namespace

TreeTable::TreeTable(QString connectionName, QString table, QString fieldIndex, QString fieldPID,
                     QString fieldCaption)
    : m_connection(std::move(connectionName)), m_table(std::move(table)), m_fieldIndex(std::move(fieldIndex)),
      m_fieldPID(std::move(fieldPID)), m_fieldCaption(std::move(fieldCaption))
{
}

std::vector<TreeRow> TreeTable::children(qint64 pid, int* unusable) const
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    // The parent id must be stored as this very integer: with the column's own affinity a text
    // or a fraction could otherwise be made equal to it.
    q.prepare(QStringLiteral("SELECT rowid, %1, typeof(%1), %2 FROM %3 WHERE %4 = ? AND typeof(%4) = 'integer' "
                             "ORDER BY rowid")
                  .arg(quoteIdentifier(m_fieldIndex), quoteIdentifier(m_fieldCaption), quoteIdentifier(m_table),
                       quoteIdentifier(m_fieldPID)));
    q.addBindValue(QVariant::fromValue<qint64>(pid));
    if (!q.exec())
        throw DataError(q.lastError().text());
    std::vector<TreeRow> rows;
    while (q.next()) {
        if (q.value(2).toString() != QLatin1String("integer")) {
            if (unusable)
                ++*unusable;
            continue;
        }
        TreeRow row;
        row.rowId = q.value(0).toLongLong();
        row.index = q.value(1).toLongLong();
        row.parent = pid;
        row.caption = q.value(3).toString();
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<TreeRow> TreeTable::subtree(qint64 pid, int* unusable) const
{
    std::vector<TreeRow> out;
    QSet<qint64> taken;
    // Depth first without recursion: a stack of the rows still to visit, the next one on top. An
    // id is taken when it is first met, so no row is visited twice and a cycle cannot loop.
    std::vector<TreeRow> stack;
    const auto pushChildren = [&](qint64 parent, int parentPos) {
        std::vector<TreeRow> fresh;
        for (TreeRow& row : children(parent, unusable)) {
            if (taken.contains(row.index))
                continue;
            taken.insert(row.index);
            row.parentPos = parentPos;
            fresh.push_back(std::move(row));
        }
        for (auto it = fresh.rbegin(); it != fresh.rend(); ++it)
            stack.push_back(std::move(*it));
    };
    pushChildren(pid, -1);
    while (!stack.empty()) {
        out.push_back(std::move(stack.back()));
        stack.pop_back();
        pushChildren(out.back().index, int(out.size()) - 1);
    }
    return out;
}

std::optional<qint64> TreeTable::maxIndex()
{
    m_errStr = Succeeded;
    m_sqlStr = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE typeof(%1) = 'integer'")
                   .arg(quoteIdentifier(m_fieldIndex), quoteIdentifier(m_table));
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(m_sqlStr)) {
        m_errStr = q.lastError().text();
        return std::nullopt;
    }
    const qint64 largest = q.next() ? q.value(0).toLongLong() : 0;
    if (largest == std::numeric_limits<qint64>::max()) {
        m_errStr = NoIdLeft;
        return std::nullopt;
    }
    return largest;
}

bool TreeTable::run(const QString& statement, const QVariantList& values)
{
    m_errStr = Succeeded;
    m_sqlStr = statement;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.prepare(statement)) {
        m_errStr = q.lastError().text();
        return false;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        m_errStr = q.lastError().text();
        return false;
    }
    return true;
}

bool TreeTable::insert(qint64 index, qint64 pid, const QString& caption)
{
    return run(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                   .arg(quoteIdentifier(m_table), quoteIdentifier(m_fieldIndex), quoteIdentifier(m_fieldPID),
                        quoteIdentifier(m_fieldCaption)),
               {id(index), id(pid), caption});
}

bool TreeTable::setCaption(qint64 index, const QString& caption)
{
    return run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND typeof(%3) = 'integer'")
                   .arg(quoteIdentifier(m_table), quoteIdentifier(m_fieldCaption), quoteIdentifier(m_fieldIndex)),
               {caption, id(index)});
}

bool TreeTable::setParent(qint64 index, qint64 pid)
{
    return run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND typeof(%3) = 'integer'")
                   .arg(quoteIdentifier(m_table), quoteIdentifier(m_fieldPID), quoteIdentifier(m_fieldIndex)),
               {id(pid), id(index)});
}

bool TreeTable::deleteSubtree(qint64 index)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    std::vector<TreeRow> rows;
    int unusable = 0;
    try {
        rows = subtree(index, &unusable);
    } catch (const DataError& e) {
        m_errStr = QString::fromUtf8(e.what());
        return false;
    }
    // Id 0 is the top level's: a row holding it would take every top-level row with it.
    const bool topLevel =
        index == 0 || std::any_of(rows.begin(), rows.end(), [](const TreeRow& r) { return r.index == 0; });
    if (unusable > 0 || topLevel) {
        m_errStr = UnusableId;
        return false;
    }
    if (!db.transaction()) {
        m_errStr = db.lastError().text();
        return false;
    }
    // The rows found under the node go by their rowid, exactly those; the node's own row by its
    // integer id.
    const QString byRowId = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdentifier(m_table));
    const QString byId = QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND typeof(%2) = 'integer'")
                             .arg(quoteIdentifier(m_table), quoteIdentifier(m_fieldIndex));
    // Deepest rows first, the row itself last.
    bool ok = true;
    for (auto it = rows.rbegin(); ok && it != rows.rend(); ++it)
        ok = run(byRowId, {id(it->rowId)});
    ok = ok && run(byId, {id(index)});
    if (ok && db.commit())
        return true;
    if (ok)
        m_errStr = db.lastError().text();
    db.rollback();
    return false;
}
