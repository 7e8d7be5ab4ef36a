// The tree utility over a self-referencing table: filling on a worker thread, adding, renaming,
// re-parenting and deleting, with quotes in captions, failed statements and cycles.
#include "DataModule.h"
#include "QStringPrinter.h"
#include "TempDatabase.h"
#include "TreeUtils.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class TreeUtilsTest : public ::testing::Test {
protected:
    TreeUtilsTest()
    {
        DM4->execute(QStringLiteral("CREATE TABLE \"部门\" (id integer, pid integer, \"名称\" varchar(50))"));
    }

    void addRow(int id, int pid, const QString& caption)
    {
        QSqlQuery q(QSqlDatabase::database(DM4->connectionName()));
        q.prepare(QStringLiteral("INSERT INTO \"部门\" VALUES (?, ?, ?)"));
        q.addBindValue(id);
        q.addBindValue(pid);
        q.addBindValue(caption);
        ASSERT_TRUE(q.exec());
    }
    // id:pid:caption of every row, in table order.
    QStringList rows()
    {
        QSqlQuery q(QSqlDatabase::database(DM4->connectionName()));
        q.exec(QStringLiteral("SELECT id, pid, \"名称\" FROM \"部门\" ORDER BY rowid"));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1:%2:%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return out;
    }
    void fill()
    {
        TTreeFill* worker = utils.FillTree();
        QSignalSpy done(worker, &TTreeFill::Done);
        ASSERT_TRUE(done.wait(5000));
    }
    // The tree as indented "caption(index)" lines, in tree order.
    QStringList shape()
    {
        QStringList out;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* node, int depth) {
            const TNodeData d = TTreeUtils::nodeData(node);
            out << QString(depth, u' ') + node->text(0) + u'(' + QString::number(d.Index) + u')';
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i), depth + 1);
        };
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            walk(tree.topLevelItem(i), 0);
        return out;
    }
    QTreeWidgetItem* node(int index) { return TTreeUtils::FindTreeNode(&tree, index); }

    TempDatabase db;
    QTreeWidget tree;
    TTreeUtils utils{&tree, DM4->connectionName(), QStringLiteral("部门"), QStringLiteral("id"), QStringLiteral("pid"),
                     QStringLiteral("名称"), QStringLiteral("全部")};
};

TEST_F(TreeUtilsTest, FillsDepthFirstInTableOrderAndSurvivesCycles)
{
    addRow(1, 0, QStringLiteral("物业部"));
    addRow(2, 1, QStringLiteral("保安\"队\"'"));
    addRow(3, 0, QStringLiteral("工程部"));
    addRow(4, 1, QStringLiteral("保洁"));
    addRow(0, 0, QStringLiteral("自身")); // its own parent
    addRow(1, 2, QStringLiteral("环")); // id 1 again, under its own child
    addRow(9, 8, QStringLiteral("孤儿")); // parent missing: not in the tree
    fill();
    EXPECT_EQ(shape(), (QStringList{"全部(0)", " 物业部(1)", "  保安\"队\"'(2)", "  保洁(4)", " 工程部(3)", " 自身(0)"}));
    EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
    EXPECT_FALSE(tree.topLevelItem(0)->icon(0).isNull());
    EXPECT_FALSE(node(2)->icon(0).isNull());
    EXPECT_EQ(utils.getTreeNodeData(nullptr).Caption, QStringLiteral("全部"));
    EXPECT_EQ(TTreeUtils::FindTreeNode(&tree, 0)->text(0), QStringLiteral("自身")); // the last in tree order
    EXPECT_EQ(TTreeUtils::FindTreeNode(&tree, 42), nullptr);
}

TEST_F(TreeUtilsTest, SelectionAndAddingUseTheTablesLargestId)
{
    addRow(1, 0, QStringLiteral("A"));
    addRow(7, 1, QStringLiteral("B"));
    addRow(20, 99, QStringLiteral("not shown")); // holds an id the tree cannot see
    fill();
    EXPECT_EQ(utils.getSelNodeIndex(), -1);
    EXPECT_EQ(utils.getSelNodeCaption(), QString());

    tree.setCurrentItem(tree.topLevelItem(0));
    const QString quoted = QStringLiteral("他说\"好\"'s");
    EXPECT_TRUE(utils.AddNode(quoted, 0, nullptr));
    EXPECT_EQ(utils.errStr(), QStringLiteral("执行成功！"));
    EXPECT_EQ(rows().last(), QStringLiteral("21:0:") + quoted);
    ASSERT_TRUE(node(21));
    EXPECT_EQ(node(21)->parent(), tree.topLevelItem(0));

    tree.setCurrentItem(node(7));
    EXPECT_EQ(utils.getSelNodeIndex(), 7);
    EXPECT_EQ(utils.getSelNodeCaption(), QStringLiteral("B"));
    EXPECT_TRUE(utils.AddNode(QStringLiteral("C"), 0, nullptr)); // beside B
    EXPECT_TRUE(utils.AddChildNode(QStringLiteral("D"), 0, node(7)));
    EXPECT_EQ(rows().mid(3), (QStringList{"21:0:" + quoted, "22:1:C", "23:7:D"}));
    EXPECT_EQ(node(22)->parent(), node(1));
    EXPECT_EQ(node(23)->parent(), node(7));

    EXPECT_TRUE(utils.ModifyNodeCaption(quoted, node(7)));
    EXPECT_EQ(rows()[1], QStringLiteral("7:1:") + quoted);
    EXPECT_EQ(utils.getTreeNodeData(node(7)).Caption, quoted);
}

TEST_F(TreeUtilsTest, FailedInsertReturnsFalseAndLeavesTheTree)
{
    DM4->execute(QStringLiteral("CREATE TRIGGER no_x BEFORE INSERT ON \"部门\" WHEN NEW.\"名称\" = 'x' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    addRow(1, 0, QStringLiteral("A"));
    fill();
    EXPECT_FALSE(utils.AddNode(QStringLiteral("x"), 0, node(1)));
    EXPECT_FALSE(utils.AddChildNode(QStringLiteral("x"), 0, node(1)));
    EXPECT_NE(utils.errStr(), QStringLiteral("执行成功！"));
    EXPECT_EQ(rows(), QStringList{"1:0:A"});
    EXPECT_EQ(shape(), (QStringList{"全部(0)", " A(1)"}));
}

TEST_F(TreeUtilsTest, ReparentingRefusesCyclesAndUnknownParents)
{
    addRow(1, 0, QStringLiteral("A"));
    addRow(2, 1, QStringLiteral("B"));
    addRow(3, 2, QStringLiteral("C"));
    addRow(4, 0, QStringLiteral("D"));
    addRow(5, 4, QStringLiteral("E"));
    fill();
    const struct {
        int node;
        int pid;
        bool stored;
    } cases[] = {
        {0, 4, false}, // the root
        {2, 2, false}, // itself
        {2, 1, false}, // its parent already
        {1, 2, false}, // under itself
        {1, 3, false},
        {2, 42, false}, // no such node
        {2, 5, true},  // a node after it that is not under it
        {3, 0, true},  // to the top level
        {5, 2, true},
    };
    for (const auto& c : cases) {
        const QStringList before = rows();
        EXPECT_EQ(utils.ModifyNodePID(c.pid, node(c.node)), c.stored) << c.node << " -> " << c.pid;
        if (!c.stored) {
            EXPECT_EQ(rows(), before);
        }
    }
    EXPECT_EQ(rows(), (QStringList{"1:0:A", "2:5:B", "3:0:C", "4:0:D", "5:2:E"}));
    // The nodes stay where they were until the tree is filled again.
    EXPECT_EQ(node(2)->parent(), node(1));
}

TEST_F(TreeUtilsTest, DeletingASubtreeIsAllOrNothing)
{
    addRow(1, 0, QStringLiteral("A"));
    addRow(2, 1, QStringLiteral("B"));
    addRow(3, 2, QStringLiteral("C"));
    addRow(4, 0, QStringLiteral("D"));
    addRow(5, 5, QStringLiteral("self")); // its own parent, under nothing
    fill();
    try {
        utils.DeleteTree(tree.topLevelItem(0));
        FAIL() << "the root was deleted";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "禁止删除根节点！");
    }
    EXPECT_EQ(rows().size(), 5);

    DM4->execute(QStringLiteral("CREATE TRIGGER keep_b BEFORE DELETE ON \"部门\" WHEN OLD.id = 2 "
                                "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    EXPECT_FALSE(utils.DeleteTree(node(1)));
    EXPECT_EQ(rows().size(), 5); // C, deleted before B failed, is back
    ASSERT_TRUE(node(1));
    DM4->execute(QStringLiteral("DROP TRIGGER keep_b"));

    EXPECT_TRUE(utils.DeleteTree(node(1)));
    EXPECT_EQ(rows(), (QStringList{"4:0:D", "5:5:self"}));
    EXPECT_EQ(shape(), (QStringList{"全部(0)", " D(4)"}));
    EXPECT_TRUE(utils.AddNode(QStringLiteral("E"), 0, node(4)));
    EXPECT_EQ(rows().last(), QStringLiteral("6:0:E"));
}

} // namespace
