// Statements of the tree utility over its self-referencing table.
#include "TreeTable.h"

#include "Connection.h"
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

// The connection for a statement (connectionFor); nothing, and why in error, when it cannot be had.
std::optional<QSqlDatabase> connectionOrWhy(const QString& name, StatementUse use, QString& error)
{
    try {
        return connectionFor(name, use);
    } catch (const DataError& e) {
        error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}
} // namespace

TreeTable::TreeTable(QString connectionName, QString table, QString fieldIndex, QString fieldPID,
                     QString fieldCaption)
    : m_connection(std::move(connectionName)), m_table(std::move(table)), m_fieldIndex(std::move(fieldIndex)),
      m_fieldPID(std::move(fieldPID)), m_fieldCaption(std::move(fieldCaption))
{
}

std::vector<TreeRow> TreeTable::subtree(qint64 pid, int* unusable) const
{
    // The whole table in one select, then the walk in memory: a select per node would scan the
    // table once for every node, which for a long chain takes minutes.
    QSqlQuery q(connectionFor(m_connection, StatementUse::Read));
    q.setForwardOnly(true);
    // A parent id must be stored as an integer to be matched: with the column's own affinity a
    // text or a fraction could otherwise be made equal to one.
    if (!q.exec(QStringLiteral("SELECT rowid, %1, typeof(%1), %2, %3 FROM %4 WHERE typeof(%3) = 'integer' "
                               "ORDER BY rowid")
                    .arg(quoteIdentifier(m_fieldIndex), quoteIdentifier(m_fieldCaption),
                         quoteIdentifier(m_fieldPID), quoteIdentifier(m_table))))
        throw statementError(q, QString());
    struct Entry {
        TreeRow row;
        bool usable; // the id is an integer
    };
    std::vector<Entry> entries;
    while (q.next()) {
        Entry e{{}, q.value(2).toString() == QLatin1String("integer")};
        e.row.rowId = q.value(0).toLongLong();
        e.row.index = e.usable ? q.value(1).toLongLong() : 0;
        e.row.caption = q.value(3).toString();
        e.row.parent = q.value(4).toLongLong();
        entries.push_back(std::move(e));
    }
    // Grouped by parent, table order kept within each group.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.row.parent < b.row.parent; });
    const auto byParent = [](const Entry& e, qint64 parent) { return e.row.parent < parent; };

    std::vector<TreeRow> out;
    QSet<qint64> taken;
    // Depth first without recursion: a stack of the rows still to visit, the next one on top. An
    // id is taken when it is first met, so no id is followed twice and a cycle cannot loop.
    std::vector<TreeRow> stack;
    const auto pushChildren = [&](qint64 parent, int parentPos, int depth) {
        const std::size_t mark = stack.size();
        for (auto it = std::lower_bound(entries.begin(), entries.end(), parent, byParent);
             it != entries.end() && it->row.parent == parent; ++it) {
            if (!it->usable) {
                if (unusable)
                    ++*unusable;
                continue;
            }
            TreeRow row = it->row;
            row.parentPos = parentPos;
            row.depth = depth;
            row.repeated = taken.contains(row.index);
            taken.insert(row.index);
            stack.push_back(std::move(row));
        }
        std::reverse(stack.begin() + std::ptrdiff_t(mark), stack.end());
    };
    pushChildren(pid, -1, 1);
    while (!stack.empty()) {
        out.push_back(std::move(stack.back()));
        stack.pop_back();
        const TreeRow& row = out.back();
        if (!row.repeated && row.index != pid)
            pushChildren(row.index, int(out.size()) - 1, row.depth + 1);
    }
    return out;
}

std::optional<qint64> TreeTable::nextIndex()
{
    m_errStr = Succeeded;
    m_sqlStr = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE typeof(%1) = 'integer'")
                   .arg(quoteIdentifier(m_fieldIndex), quoteIdentifier(m_table));
    const std::optional<QSqlDatabase> db = connectionOrWhy(m_connection, StatementUse::Read, m_errStr);
    if (!db)
        return std::nullopt;
    QSqlQuery q(*db);
    if (!q.exec(m_sqlStr)) {
        m_errStr = q.lastError().text();
        return std::nullopt;
    }
    const qint64 largest = q.next() ? q.value(0).toLongLong() : 0;
    if (largest == std::numeric_limits<qint64>::max()) {
        m_errStr = NoIdLeft;
        return std::nullopt;
    }
    // With only negative ids (or none) the next would be 0 or below: 0 would put the new row's
    // children at the top level, and 1 is free.
    return std::max<qint64>(largest + 1, 1);
}

bool TreeTable::run(const QString& statement, const QVariantList& values)
{
    m_errStr = Succeeded;
    m_sqlStr = statement;
    const std::optional<QSqlDatabase> db = connectionOrWhy(m_connection, StatementUse::Write, m_errStr);
    if (!db)
        return false;
    QSqlQuery q(*db);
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
    const std::optional<QSqlDatabase> writable = connectionOrWhy(m_connection, StatementUse::Write, m_errStr);
    if (!writable)
        return false;
    QSqlDatabase db = *writable;
    // The rows are read inside the transaction, so that they are the rows deleted.
    if (!db.transaction()) {
        m_errStr = db.lastError().text();
        return false;
    }
    const auto fail = [&](const QString& reason) {
        m_errStr = reason;
        db.rollback();
        return false;
    };
    std::vector<TreeRow> rows;
    int unusable = 0;
    try {
        rows = subtree(index, &unusable);
    } catch (const DataError& e) {
        return fail(QString::fromUtf8(e.what()));
    }
    // Id 0 is the top level's: a row holding it would take every top-level row with it.
    const bool topLevel =
        index == 0 || std::any_of(rows.begin(), rows.end(), [](const TreeRow& r) { return r.index == 0; });
    if (unusable > 0 || topLevel)
        return fail(UnusableId);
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
    if (!ok)
        return fail(m_errStr);
    if (!db.commit())
        return fail(db.lastError().text());
    return true;
}
