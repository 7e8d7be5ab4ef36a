// Tree view over a self-referencing table.
#include "TreeUtils.h"
#include "PictureButton.h"

#include "Record.h"

#include <QApplication>
#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

namespace {

// Each node keeps its TNodeData in column 0 under this role; makeNode writes it, nodeData reads it
// and ModifyNodeCaption rewrites it.
constexpr int DataRole = Qt::UserRole;

// Picture 0 for the root; 1, and 2 while selected, for the other nodes.
QIcon treeIcon(bool root)
{
    if (root)
        return pictureIcon(QStringLiteral("folder-home"), QStyle::SP_DirHomeIcon);
    // The closed and open pictures are merged into one icon, the second registered for the
    // Selected mode, so the view switches pictures itself when a node is selected.
    QIcon icon;
    const QIcon normal = pictureIcon(QStringLiteral("folder"), QStyle::SP_DirClosedIcon);
    const QIcon selected = pictureIcon(QStringLiteral("folder-open"), QStyle::SP_DirOpenIcon);
    for (const QSize& size : normal.availableSizes())
        icon.addPixmap(normal.pixmap(size), QIcon::Normal);
    for (const QSize& size : selected.availableSizes())
        icon.addPixmap(selected.pixmap(size), QIcon::Selected);
    // When neither picture yields a size the merged icon is null, so the plain picture is returned
    // as it is.
    if (icon.isNull())
        return normal;
    return icon;
}

// True only for a proper ancestor: the node itself does not count, and a node without a parent is
// under nothing.
bool isUnder(const QTreeWidgetItem* node, const QTreeWidgetItem* ancestor)
{
    for (const QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        if (p == ancestor)
            return true;
    return false;
}

// Every node in tree order (pre-order).
template <typename F>
void forEachNode(QTreeWidget* tree, F&& visit)
{
    // An explicit stack rather than recursion, so a very deep tree cannot overflow the call stack;
    // items are pushed last to first so the first is popped first, e.g. root R with children A and
    // B is visited R, A, A's children, then B.
    std::vector<QTreeWidgetItem*> stack;
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
        stack.push_back(tree->topLevelItem(i));
    while (!stack.empty()) {
        QTreeWidgetItem* node = stack.back();
        stack.pop_back();
        visit(node);
        for (int i = node->childCount() - 1; i >= 0; --i)
            stack.push_back(node->child(i));
    }
}

} // namespace

TTreeFill::TTreeFill(QTreeWidget* ATreeView, const QString& AConn, const QString& ATable, const QString& ARootText,
                     const QString& AFieldIndex, const QString& AFieldPID, const QString& AFieldCaption)
    : TV(ATreeView), Conn(AConn), TableName(ATable), FieldIndex(AFieldIndex), FieldPID(AFieldPID),
      FieldCaption(AFieldCaption), RootText(ARootText)
{
    // Runs on the thread that created the worker (the user-interface thread) after run() ended.
    connect(this, &QThread::finished, this, [this] {
        // A failed read builds from no rows, leaving the root node alone; Failed comes after the
        // rebuild and Done is emitted in every case.
        build(m_error.isEmpty() ? m_rows : std::vector<TreeRow>{});
        if (!m_error.isEmpty())
            emit Failed(m_error);
        emit Done();
        // deleteLater, not delete: the object is still running this handler of its own finished
        // signal.
        deleteLater();
    });
    start();
}

void TTreeFill::run()
{
    // Connections belong to one thread: this one reads through a clone of its own.
    static QAtomicInt serial;
    // Each run takes a new number from a process-wide counter, so fills running at the same time
    // never share a connection name (the first two runs get 0 and 1).
    const QString name = QStringLiteral("vantrel_treefill_%1").arg(serial.fetchAndAddRelaxed(1));
    {
        // The block ends db's scope before removeDatabase, so no handle to the clone is still
        // alive when it is removed.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(Conn, name);
        if (!db.open()) {
            m_error = db.lastError().text();
        } else {
            try {
                // Only rows not marked repeated have their depth checked against MaxDepth.
                m_rows = TreeTable(name, TableName, FieldIndex, FieldPID, FieldCaption).subtree(0);
                // The tree view lays out and deletes its nodes recursively, one stack frame per
                // level: a chain of some ten thousand levels (a damaged table) would overflow the
                // stack. A tree deeper than any real one is refused whole.
                if (std::any_of(m_rows.begin(), m_rows.end(), [](const TreeRow& r) {
                        return !r.repeated && r.depth > TTreeUtils::MaxDepth;
                    }))
                    m_error = QStringLiteral("表 %1 的节点超过 %2 层，上下级关系可能已损坏，树未显示！")
                                  .arg(TableName)
                                  .arg(TTreeUtils::MaxDepth);
            } catch (const DataError& e) {
                // The error text is kept for the finished handler, which emits it with Failed on
                // the user-interface thread.
                m_error = QString::fromUtf8(e.what());
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

void TTreeFill::build(const std::vector<TreeRow>& rows)
{
    // TV is a QPointer: a tree widget destroyed while the thread read is null here, and the rows
    // are dropped.
    if (!TV)
        return;
    TV->clear();
    // The root carries Index 0, the parent id from which subtree(0) reads the table.
    QTreeWidgetItem* rootNode = TTreeUtils::makeNode({0, RootText}, true);
    TV->addTopLevelItem(rootNode);
    // placed[i] is the node made for rows[i] (nullptr for a repeated row), so row.parentPos finds
    // the parent's node; each parent row must come before its children, and a parentPos below zero
    // means the root.
    std::vector<QTreeWidgetItem*> placed;
    placed.reserve(rows.size());
    for (const TreeRow& row : rows) {
        // A second row of an id shown already gets no node (nothing is listed under it).
        if (row.repeated) {
            placed.push_back(nullptr);
            continue;
        }
        QTreeWidgetItem* parent = row.parentPos < 0 ? rootNode : placed[size_t(row.parentPos)];
        QTreeWidgetItem* node = TTreeUtils::makeNode({row.index, row.caption}, false);
        parent->addChild(node);
        placed.push_back(node);
    }
    TV->expandAll();
}

TTreeUtils::TTreeUtils(QTreeWidget* ATree, const QString& AConn, const QString& ATableName,
                       const QString& AFieldIndex, const QString& AFieldPID, const QString& AFieldCaption,
                       const QString& ARootText)
    : TreeView(ATree), Conn(AConn), m_table(AConn, ATableName, AFieldIndex, AFieldPID, AFieldCaption),
      TableName(ATableName), FieldIndex(AFieldIndex), FieldPID(AFieldPID), FieldCaption(AFieldCaption),
      RootText(ARootText)
{
}

// The caller does not own the worker: it is already running when returned and deletes itself after
// emitting Done.
TTreeFill* TTreeUtils::FillTree()
{
    return new TTreeFill(TreeView, Conn, TableName, RootText, FieldIndex, FieldPID, FieldCaption);
}

TNodeData TTreeUtils::nodeData(const QTreeWidgetItem* node) { return node->data(0, DataRole).value<TNodeData>(); }

QTreeWidgetItem* TTreeUtils::makeNode(const TNodeData& data, bool root)
{
    auto* node = new QTreeWidgetItem(QStringList{data.Caption});
    node->setData(0, DataRole, QVariant::fromValue(data));
    node->setIcon(0, treeIcon(root));
    return node;
}

QTreeWidgetItem* TTreeUtils::root() const
{
    return TreeView->topLevelItemCount() > 0 ? TreeView->topLevelItem(0) : nullptr;
}

QTreeWidgetItem* TTreeUtils::FindTreeNode(QTreeWidget* Tree, qint64 Index)
{
    QTreeWidgetItem* found = nullptr;
    // The walk never stops early, so when several nodes carry Index the last one in pre-order is
    // kept; Index 0 matches the root.
    forEachNode(Tree, [&](QTreeWidgetItem* node) {
        if (nodeData(node).Index == Index)
            found = node;
    });
    return found;
}

TNodeData TTreeUtils::getTreeNodeData(QTreeWidgetItem* TreeNode) const
{
    if (!TreeNode)
        TreeNode = root();
    // With no node given and an empty tree, a default record (Index 0, empty caption) is returned.
    return TreeNode ? nodeData(TreeNode) : TNodeData{};
}

qint64 TTreeUtils::getSelNodeIndex() const
{
    QTreeWidgetItem* node = TreeView->currentItem();
    // The current item can remain set after its selection is cleared, so isSelected is checked as
    // well.
    return node && node->isSelected() ? nodeData(node).Index : -1;
}

QString TTreeUtils::getSelNodeCaption() const
{
    QTreeWidgetItem* node = TreeView->currentItem();
    return node && node->isSelected() ? nodeData(node).Caption : QString();
}

QTreeWidgetItem* TTreeUtils::referenceNode(QTreeWidgetItem* given) const
{
    if (given)
        return given;
    QTreeWidgetItem* selected = TreeView->currentItem();
    if (selected && selected->isSelected())
        return selected;
    return root();
}

bool TTreeUtils::addRow(const QString& caption, QTreeWidgetItem* under, qint64 pid)
{
    // From the table's largest id, not the tree's: rows the tree does not show still hold theirs.
    const std::optional<qint64> next = m_table.nextIndex();
    // No id could be had: nothing is written and the tree is left as it is.
    if (!next)
        return false;
    const qint64 id = *next;
    if (!m_table.insert(id, pid, caption))
        return false;
    // NData holds the record of the last row added, even when under is null (empty tree) and no
    // node is made.
    NData = {id, caption};
    if (under)
        under->addChild(makeNode(NData, false));
    return true;
}

bool TTreeUtils::AddNode(const QString& ACaption, int, QTreeWidgetItem* ANode)
{
    QTreeWidgetItem* ref = referenceNode(ANode);
    // A second top-level node would sit beside the root, so beside the root means a top row with
    // parent 0, shown under the root.
    if (!ref || ref == root())
        return addRow(ACaption, ref, 0);
    // Otherwise the row joins ref's parent: beside a node with id 7 whose parent has id 3, the new
    // row gets parent id 3 and its node goes among node 3's children.
    return addRow(ACaption, ref->parent(), nodeData(ref->parent()).Index);
}

bool TTreeUtils::AddChildNode(const QString& ACaption, int, QTreeWidgetItem* ANode)
{
    QTreeWidgetItem* ref = referenceNode(ANode);
    // With an empty tree ref is null, so the row is stored as a top row and no node is made.
    return addRow(ACaption, ref, ref ? nodeData(ref).Index : 0);
}

bool TTreeUtils::ModifyNodeCaption(const QString& NewCaption, QTreeWidgetItem* Node)
{
    if (!Node)
        return false;
    TNodeData data = nodeData(Node);
    // The table is written first; the node's record and text change only after that succeeded.
    if (!m_table.setCaption(data.Index, NewCaption))
        return false;
    data.Caption = NewCaption;
    Node->setData(0, DataRole, QVariant::fromValue(data));
    Node->setText(0, NewCaption);
    return true;
}

bool TTreeUtils::ModifyNodePID(qint64 PID, QTreeWidgetItem* Node)
{
    // Refused: a null node, the root, and any top-level node, which has no parent.
    if (!Node || Node == root() || !Node->parent())
        return false;
    const qint64 own = nodeData(Node).Index;
    // The current parent's id is a move to where the node already is; for a node under the root
    // that is PID 0.
    if (PID == own || PID == nodeData(Node->parent()).Index)
        return false;
    if (PID != 0) {
        // The new parent must be a node, and not one under this node (that would make a cycle).
        bool allowed = false;
        // Every node with id PID is tried, the root skipped; one that is not below Node is enough
        // to allow the move.
        forEachNode(TreeView, [&](QTreeWidgetItem* n) {
            if (n != root() && nodeData(n).Index == PID && !isUnder(n, Node))
                allowed = true;
        });
        if (!allowed)
            return false;
    }
    return m_table.setParent(own, PID);
}

bool TTreeUtils::DeleteTree(QTreeWidgetItem* Node)
{
    if (!Node || Node == root())
        throw DataError(QStringLiteral("禁止删除根节点！"));
    if (!m_table.deleteSubtree(nodeData(Node).Index))
        return false;
    // Deleting a QTreeWidgetItem detaches it from its parent and deletes its children, so the tree
    // matches the table without a refill.
    delete Node; // with its child nodes
    return true;
}
