// A self-referencing table as a tree's store: a row holds its own id, a caption and a parent
// column pointing at another row's id (0 puts the node at the top level). Each change is one statement with bound values; the outcome of
// the last one is kept as a text.
#pragma once

#include <QString>
#include <optional>
#include <vector>

struct TreeRow {
    int index = 0;  // the id column
    int parent = 0; // the parent-id column
    QString caption;
    int parentPos = -1; // subtree(): position of the parent row in the result, -1 for the start
};

class TreeTable {
public:
    // connectionName names an open QSqlDatabase connection of the calling thread.
    TreeTable(QString connectionName, QString table, QString fieldIndex, QString fieldPID, QString fieldCaption);

    // The rows whose parent is pid, in table order. Raises DataError when the select fails.
    std::vector<TreeRow> children(int pid) const;

    // The rows of the tree under pid, depth first, each parent before its children, children in
    // table order. An id is taken once, at its first place, so a cycle (a row that is its own
    // ancestor, such as id 0 under parent 0) ends. Raises DataError when a select fails.
    std::vector<TreeRow> subtree(int pid) const;

    // The largest id of the table, 0 when it is empty; nothing when the select failed (errStr()
    // says why).
    std::optional<int> maxIndex();

    // One statement each; false when it failed (errStr() says why).
    bool insert(int index, int pid, const QString& caption);
    bool setCaption(int index, const QString& caption);
    bool setParent(int index, int pid);
    // Deletes the row index and every row under it, in one transaction: all of them or none.
    bool deleteSubtree(int index);

    // "执行成功！" or the error message of the last statement; the last statement's text.
    const QString& errStr() const { return m_errStr; }
    const QString& sqlStr() const { return m_sqlStr; }

private:
    bool run(const QString& statement, const QVariantList& values);

    QString m_connection;
    QString m_table, m_fieldIndex, m_fieldPID, m_fieldCaption;
    QString m_errStr, m_sqlStr;
};
