// The tree utility over a self-referencing table: filling on a worker thread, adding, renaming,
// re-parenting and deleting, with quotes in captions, failed statements, cycles and ids that are
// not whole numbers.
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
    QTreeWidgetItem* node(qint64 index) { return TTreeUtils::FindTreeNode(&tree, index); }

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

// The same id twice under a node (or once more deeper down): the tree shows the first, and a
// delete takes every row, never reporting success with one left behind.
TEST_F(TreeUtilsTest, DeletingTakesEveryRowOfARepeatedId)
{
    addRow(1, 0, QStringLiteral("A"));
    addRow(2, 1, QStringLiteral("B"));
    addRow(2, 1, QStringLiteral("B2")); // id 2 again under A
    addRow(3, 2, QStringLiteral("C"));
    addRow(3, 1, QStringLiteral("C2")); // id 3 again, one level up
    addRow(4, 0, QStringLiteral("D"));
    addRow(5, 4, QStringLiteral("E"));
    addRow(5, 4, QStringLiteral("E2"));
    fill();
    EXPECT_EQ(shape(), (QStringList{"全部(0)", " A(1)", "  B(2)", "  C2(3)", " D(4)", "  E(5)"}));

    EXPECT_TRUE(utils.DeleteTree(node(1)));
    EXPECT_EQ(utils.errStr(), QStringLiteral("执行成功！"));
    EXPECT_EQ(rows(), (QStringList{"4:0:D", "5:4:E", "5:4:E2"}));
    EXPECT_TRUE(utils.DeleteTree(node(5))); // both rows of the node's own id
    EXPECT_EQ(rows(), QStringList{"4:0:D"});
    EXPECT_EQ(shape(), (QStringList{"全部(0)", " D(4)"}));
}

// A new id is above every id of the table and never 0 (the top level's) or below.
TEST_F(TreeUtilsTest, NewIdsStartAtOne)
{
    const struct {
        std::vector<int> ids; // rows at the top level
        int next;
    } cases[] = {
        {{}, 1}, {{-1}, 1}, {{-5, -7}, 1}, {{0}, 1}, {{-3, 0}, 1}, {{7, -2}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.ids));
        DM4->execute(QStringLiteral("DELETE FROM \"部门\""));
        for (int id : c.ids)
            addRow(id, 0, QStringLiteral("N%1").arg(id));
        fill();
        const QStringList before = rows();
        EXPECT_TRUE(utils.AddNode(QStringLiteral("X"), 0, tree.topLevelItem(0)));
        EXPECT_EQ(rows(), before + QStringList{QStringLiteral("%1:0:X").arg(c.next)});
        ASSERT_TRUE(node(c.next));
        EXPECT_TRUE(utils.AddChildNode(QStringLiteral("Y"), 0, node(c.next)));
        EXPECT_EQ(rows().last(), QStringLiteral("%1:%2:Y").arg(c.next + 1).arg(c.next));
        EXPECT_EQ(node(c.next + 1)->parent(), node(c.next));
    }
}

// A chain as deep as a damaged or hostile table can make: filled up to the depth limit, refused
// whole with a message beyond it, never a crash (the view would overflow the stack). The delete
// of the rows goes through however deep they are.
TEST_F(TreeUtilsTest, DeepChainsAreFilledOrRefusedWithoutACrash)
{
    const struct {
        int levels;
        bool filled;
    } cases[] = {
        {TTreeUtils::MaxDepth, true}, {TTreeUtils::MaxDepth + 1, false}, {30000, false}, {100000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        DM4->execute(QStringLiteral("DELETE FROM \"部门\""));
        // Level i holds id i under i - 1.
        DM4->execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO \"部门\" SELECT i, i - 1, 'L' || i FROM n")
                .arg(c.levels));
        TTreeFill* worker = utils.FillTree();
        QSignalSpy failed(worker, &TTreeFill::Failed);
        QSignalSpy done(worker, &TTreeFill::Done);
        ASSERT_TRUE(done.wait(10000));
        ASSERT_EQ(tree.topLevelItemCount(), 1);
        if (c.filled) {
            EXPECT_TRUE(failed.isEmpty());
            QTreeWidgetItem* deepest = node(c.levels);
            ASSERT_TRUE(deepest);
            int depth = 0;
            for (QTreeWidgetItem* n = deepest; n->parent(); n = n->parent()) {
                EXPECT_TRUE(n->parent()->isExpanded());
                ++depth;
            }
            EXPECT_EQ(depth, c.levels);
            EXPECT_TRUE(utils.DeleteTree(node(1)));
            EXPECT_EQ(tree.topLevelItem(0)->childCount(), 0);
        } else {
            ASSERT_EQ(failed.size(), 1);
            EXPECT_EQ(failed[0][0].toString(),
                      QStringLiteral("表 部门 的节点超过 1000 层，上下级关系可能已损坏，树未显示！"));
            EXPECT_EQ(shape(), QStringList{"全部(0)"});
            TreeTable table(DM4->connectionName(), QStringLiteral("部门"), QStringLiteral("id"),
                            QStringLiteral("pid"), QStringLiteral("名称"));
            EXPECT_TRUE(table.deleteSubtree(1));
        }
        EXPECT_TRUE(rows().isEmpty());
    }
}

// Ids stored as anything but an integer are never followed nor matched through a conversion
// (NULL and text would read as 0, the top level; 1.5 as 2; 4294967297 as 1 in 32 bits): the tree
// leaves them out, and a delete that meets one under its node refuses and deletes nothing. So
// does a delete that meets id 0, whose children are the whole top level.
TEST_F(TreeUtilsTest, IdsThatAreNotWholeNumbersAreNeitherFollowedNorMatched)
{
    const struct {
        const char* id;    // SQL literal stored as X's id and as its child Y's parent id
        const char* shown; // X's id in the tree; nullptr: X is not in it
        bool deletes;      // deleting A deletes A, X and Y
        qint64 nextId;     // AddNode's id; 0: refused
    } cases[] = {
        {"NULL", nullptr, false, 11},
        {"'abc'", nullptr, false, 11},
        {"1.5", nullptr, false, 11},
        {"1e30", nullptr, false, 11},
        {"'0'", "0", false, 11}, // digits in an integer column are stored as the integer
        {"4294967297", "4294967297", true, 4294967298},
        {"-1", "-1", true, 11},
        {"9223372036854775807", "9223372036854775807", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        DM4->execute(QStringLiteral("DELETE FROM \"部门\""));
        addRow(1, 0, QStringLiteral("A"));
        addRow(2, 0, QStringLiteral("B"));
        addRow(3, 2, QStringLiteral("C"));
        DM4->execute(QStringLiteral("INSERT INTO \"部门\" VALUES (%1, 1, 'X')").arg(QLatin1String(c.id)));
        DM4->execute(QStringLiteral("INSERT INTO \"部门\" VALUES (10, %1, 'Y')").arg(QLatin1String(c.id)));
        fill();
        const QString x = QStringLiteral("  X(%1)").arg(QLatin1String(c.shown));
        if (!c.shown)
            EXPECT_EQ(shape(), (QStringList{"全部(0)", " A(1)", " B(2)", "  C(3)"}));
        else if (QByteArray(c.shown) == "0") // Y hangs under id 0: the top level
            EXPECT_EQ(shape(), (QStringList{"全部(0)", " A(1)", x, " B(2)", "  C(3)", " Y(10)"}));
        else
            EXPECT_EQ(shape(), (QStringList{"全部(0)", " A(1)", x, "   Y(10)", " B(2)", "  C(3)"}));

        const QStringList beforeAdd = rows();
        const bool added = utils.AddNode(QStringLiteral("N"), 0, nullptr);
        if (c.nextId == 0) {
            EXPECT_FALSE(added);
            EXPECT_EQ(utils.errStr(), QStringLiteral("节点编号已达上限！"));
            EXPECT_EQ(rows(), beforeAdd);
        } else {
            EXPECT_TRUE(added);
            EXPECT_EQ(rows().last(), QStringLiteral("%1:0:N").arg(c.nextId));
        }

        const QStringList before = rows();
        const bool deleted = utils.DeleteTree(node(1));
        EXPECT_EQ(deleted, c.deletes);
        if (!c.deletes) {
            EXPECT_EQ(utils.errStr(), QStringLiteral("节点编号无效，禁止删除！"));
            EXPECT_EQ(rows(), before);
            EXPECT_TRUE(node(1));
        } else {
            EXPECT_EQ(utils.errStr(), QStringLiteral("执行成功！"));
            QStringList expected = before.mid(1, 2); // B and C stay, and N
            if (added)
                expected << before.last();
            EXPECT_EQ(rows(), expected);
            EXPECT_FALSE(node(1));
        }
    }
}

// A node whose id shares its low 32 bits with another row's id is changed alone.
TEST_F(TreeUtilsTest, RenamingAndReparentingMatchTheWholeId)
{
    addRow(1, 0, QStringLiteral("A"));
    DM4->execute(QStringLiteral("INSERT INTO \"部门\" VALUES (4294967297, 0, 'W')"));
    DM4->execute(QStringLiteral("INSERT INTO \"部门\" VALUES ('4294967297x', 0, 'T')"));
    fill();
    ASSERT_TRUE(node(4294967297LL));
    EXPECT_TRUE(utils.ModifyNodeCaption(QStringLiteral("V"), node(4294967297LL)));
    EXPECT_TRUE(utils.ModifyNodePID(1, node(4294967297LL)));
    EXPECT_EQ(rows(), (QStringList{"1:0:A", "4294967297:1:V", "4294967297x:0:T"}));
}

} // namespace
