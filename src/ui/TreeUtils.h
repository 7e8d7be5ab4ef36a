// A tree view kept in step with a self-referencing table: TTreeUtils fills the tree (through
// the worker TTreeFill), adds, renames, re-parents and deletes nodes, writing each change to the
// table. Nothing in the program creates one yet; the main window keeps a place for it (TreeUtil1).
#pragma once

#include "TreeTable.h"

#include <QMetaType>
#include <QPointer>
#include <QThread>
#include <QTreeWidget>
#include <memory>

class QTreeWidgetItem;

// The record each node carries: the row's id and its caption (the root: 0 and the root text).
struct TNodeData {
    qint64 Index = 0;
    QString Caption;
};
using PNodeData = TNodeData*;

Q_DECLARE_METATYPE(TNodeData)

// The node pictures: the root 0, the other nodes 1, and 2 while selected.
enum TreeImage { RootImage = 0, NodeImage = 1, SelectedNodeImage = 2 };

// Reads the table on its own thread and connection, then builds the tree on the user-interface
// thread (widgets may be changed only there) and says so with Done. Starts at once and deletes
// itself when it has finished.
class TTreeFill : public QThread {
    Q_OBJECT
public:
    TTreeFill(QTreeWidget* ATreeView, const QString& AConn, const QString& ATable, const QString& ARootText,
              const QString& AFieldIndex, const QString& AFieldPID, const QString& AFieldCaption);

signals:
    void Done();
    // A select failed, or the tree is deeper than TTreeUtils::MaxDepth; the tree keeps only its
    // root.
    void Failed(const QString& message);

protected:
    void run() override;

private:
    void build(const std::vector<TreeRow>& rows);

    QPointer<QTreeWidget> TV; // a tree closed meanwhile is left alone
    QString Conn, TableName, FieldIndex, FieldPID, FieldCaption, RootText;
    std::vector<TreeRow> m_rows;
    QString m_error;
};

class TTreeUtils {
public:
    // AConn names the open database connection of the user-interface thread.
    TTreeUtils(QTreeWidget* ATree, const QString& AConn, const QString& ATableName, const QString& AFieldIndex,
               const QString& AFieldPID, const QString& AFieldCaption, const QString& ARootText);

    // The deepest tree that is filled (levels below the root); a deeper one is refused with a
    // message (TTreeFill::Failed), the tree keeping only its root.
    static constexpr int MaxDepth = 1000;

    QTreeWidget* TreeView;
    TNodeData NData;
    QString Conn;

    // Starts the worker that fills the tree; returns it (its Done says when the tree stands).
    TTreeFill* FillTree();
    // The last node in tree order whose record's Index is Index; nullptr when none.
    static QTreeWidgetItem* FindTreeNode(QTreeWidget* Tree, qint64 Index);
    // Deletes the node's rows (it and everything under it) in one transaction, then the node.
    // Raises DataError "禁止删除根节点！" for the root. False, deleting nothing, when the node or a
    // row under it has id 0 or a row under it an id that is not an integer (errStr() says so).
    bool DeleteTree(QTreeWidgetItem* Node);
    // A copy of the node's record; for nullptr the root's.
    TNodeData getTreeNodeData(QTreeWidgetItem* TreeNode) const;
    qint64 getSelNodeIndex() const;    // -1 when nothing is selected
    QString getSelNodeCaption() const; // the record's caption; empty when nothing is selected
    // A new row (id: the table's largest + 1, at least 1) beside ANode (else the selected node,
    // else the root; beside the root means under it), or under it. Index is not used. False when
    // the insert failed; the tree then stays as it was.
    bool AddNode(const QString& ACaption, int Index, QTreeWidgetItem* ANode);
    bool AddChildNode(const QString& ACaption, int Index, QTreeWidgetItem* ANode);
    bool ModifyNodeCaption(const QString& NewCaption, QTreeWidgetItem* Node);
    // Stores PID as the node's parent; refused for the root, the current parent, the node
    // itself, any node under it and any PID that is neither 0 nor a node's id. The node stays
    // where it is until the tree is filled again.
    bool ModifyNodePID(qint64 PID, QTreeWidgetItem* Node);

    const QString& errStr() const { return m_table.errStr(); }
    const QString& sqlStr() const { return m_table.sqlStr(); }

    // The record a node carries.
    static TNodeData nodeData(const QTreeWidgetItem* node);
    // Makes a node with its record and picture.
    static QTreeWidgetItem* makeNode(const TNodeData& data, bool root);

private:
    QTreeWidgetItem* root() const;
    QTreeWidgetItem* referenceNode(QTreeWidgetItem* given) const;
    bool addRow(const QString& caption, QTreeWidgetItem* under, qint64 pid);

    TreeTable m_table;
    QString TableName, FieldIndex, FieldPID, FieldCaption, RootText;
};
