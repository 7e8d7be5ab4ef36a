// A self-referencing table as a tree's store: a row holds its own id, a caption and a parent
// column pointing at another row's id (0 puts the node at the top level). Each change is one statement with bound values; the outcome of
// the last one is kept as a text.
#pragma once

#include <QString>
#include <optional>
#include <vector>

// Ids are whole numbers stored as integers (64-bit). A row whose id is stored otherwise (NULL,
// text, a fraction, a number beyond 64 bits) names no node: converting it would make it another
// row's id (NULL and text read as 0, 4294967297 as 1 in 32 bits, 1.5 as 2), so it is never read
// as one, and a row is found by its parent only when that parent id is stored as an integer.
struct TreeRow {
    qint64 index = 0;  // the id column
    qint64 parent = 0; // the parent-id column
    QString caption;
    int parentPos = -1; // subtree(): position of the parent row in the result, -1 for the start
    qint64 rowId = 0;   // the row's own SQLite rowid
    int depth = 1;      // subtree(): 1 for a row right under the start
    bool repeated = false; // subtree(): its id was met before; what is under that id is listed there
};

class TreeTable {
public:
    // connectionName names an open QSqlDatabase connection of the calling thread.
    TreeTable(QString connectionName, QString table, QString fieldIndex, QString fieldPID, QString fieldCaption);

    // Every row under pid, depth first, each parent before its children, children in table
    // order, read in one select. What is under an id is listed once, at the first row holding
    // that id: a later row with the same id is listed too (marked repeated) but not followed, so
    // a cycle (a row that is its own ancestor, such as id 0 under parent 0) ends, and a row
    // holding pid itself is not followed again. Rows without an integer id are left out, with
    // everything under them, and counted in *unusable. Raises DataError when the select fails.
    std::vector<TreeRow> subtree(qint64 pid, int* unusable = nullptr) const;

    // The id for a new row: one more than the largest integer id of the table, and at least 1
    // (0 is the top level's id). Nothing when the select failed or no id is left (errStr() says
    // why).
    std::optional<qint64> nextIndex();

    // One statement each; false when it failed (errStr() says why). Only a row whose id is
    // stored as the integer index is changed.
    bool insert(qint64 index, qint64 pid, const QString& caption);
    bool setCaption(qint64 index, const QString& caption);
    bool setParent(qint64 index, qint64 pid);
    // Deletes the row index and every row under it (every row that subtree() lists, repeated
    // ids included), in one transaction: all of them or none.
    // Refused, deleting nothing, when a row under it has an id that is not an integer (that row
    // and its own rows could be neither followed nor deleted), and when index or a row under it
    // is 0, the top level's id.
    bool deleteSubtree(qint64 index);

    // "执行成功！" or the error message of the last statement; the last statement's text.
    const QString& errStr() const { return m_errStr; }
    const QString& sqlStr() const { return m_sqlStr; }

private:
    bool run(const QString& statement, const QVariantList& values);

    QString m_connection;
    QString m_table, m_fieldIndex, m_fieldPID, m_fieldCaption;
    QString m_errStr, m_sqlStr;
};
