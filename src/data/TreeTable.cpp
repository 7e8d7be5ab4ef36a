// Statements of the tree utility over its self-referencing table.
#include "TreeTable.h"

#include "Record.h"
#include "TableQuery.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
const QString Succeeded = QStringLiteral("执行成功！");
} // namespace

TreeTable::TreeTable(QString connectionName, QString table, QString fieldIndex, QString fieldPID,
                     QString fieldCaption)
    : m_connection(std::move(connectionName)), m_table(std::move(table)), m_fieldIndex(std::move(fieldIndex)),
      m_fieldPID(std::move(fieldPID)), m_fieldCaption(std::move(fieldCaption))
{
}

std::vector<TreeRow> TreeTable::children(int pid) const
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY rowid")
                  .arg(quoteIdentifier(m_fieldIndex), quoteIdentifier(m_fieldCaption), quoteIdentifier(m_table),
                       quoteIdentifier(m_fieldPID)));
    q.addBindValue(pid);
    if (!q.exec())
        throw DataError(q.lastError().text());
    std::vector<TreeRow> rows;
    while (q.next())
        rows.push_back({q.value(0).toInt(), pid, q.value(1).toString()});
    return rows;
}

std::vector<TreeRow> TreeTable::subtree(int pid) const
{
    std::vector<TreeRow> out;
    QSet<int> taken;
    // Depth first without recursion: a stack of the rows still to visit, the next one on top. An
    // id is taken when it is first met, so no row is visited twice and a cycle cannot loop.
    std::vector<TreeRow> stack;
    const auto pushChildren = [&](int parent, int parentPos) {
        std::vector<TreeRow> fresh;
        for (TreeRow& row : children(parent)) {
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

std::optional<int> TreeTable::maxIndex()
{
    m_errStr = Succeeded;
    m_sqlStr = QStringLiteral("SELECT MAX(%1) FROM %2").arg(quoteIdentifier(m_fieldIndex), quoteIdentifier(m_table));
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(m_sqlStr)) {
        m_errStr = q.lastError().text();
        return std::nullopt;
    }
    return q.next() ? q.value(0).toInt() : 0;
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

bool TreeTable::insert(int index, int pid, const QString& caption)
{
    return run(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                   .arg(quoteIdentifier(m_table), quoteIdentifier(m_fieldIndex), quoteIdentifier(m_fieldPID),
                        quoteIdentifier(m_fieldCaption)),
               {index, pid, caption});
}

bool TreeTable::setCaption(int index, const QString& caption)
{
    return run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                   .arg(quoteIdentifier(m_table), quoteIdentifier(m_fieldCaption), quoteIdentifier(m_fieldIndex)),
               {caption, index});
}

bool TreeTable::setParent(int index, int pid)
{
    return run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                   .arg(quoteIdentifier(m_table), quoteIdentifier(m_fieldPID), quoteIdentifier(m_fieldIndex)),
               {pid, index});
}

bool TreeTable::deleteSubtree(int index)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    std::vector<TreeRow> rows;
    try {
        rows = subtree(index);
    } catch (const DataError& e) {
        m_errStr = QString::fromUtf8(e.what());
        return false;
    }
    if (!db.transaction()) {
        m_errStr = db.lastError().text();
        return false;
    }
    const QString statement =
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoteIdentifier(m_table), quoteIdentifier(m_fieldIndex));
    // Deepest rows first, the row itself last.
    bool ok = true;
    for (auto it = rows.rbegin(); ok && it != rows.rend(); ++it)
        ok = run(statement, {it->index});
    ok = ok && run(statement, {index});
    if (ok && db.commit())
        return true;
    if (ok)
        m_errStr = db.lastError().text();
    db.rollback();
    return false;
}
