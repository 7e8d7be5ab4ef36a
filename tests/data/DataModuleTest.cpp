// The data module: opening the database, finding and changing one row, the schema upgrade.
#include "DataModule.h"
#include "NewDatabase.h"
#include "PasswordHash.h"
#include "Schema.h"
#include "SchemaUpgrade.h"
#include "TempDatabase.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

QStringList columnsOf(TDM4& dm, const QString& table)
{
    QSqlQuery q(QSqlDatabase::database(dm.connectionName()));
    q.prepare("SELECT name FROM pragma_table_info(?)");
    q.addBindValue(table);
    q.exec();
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Every table in full except where overridden.
std::vector<std::pair<QString, QStringList>> fullTablesWith(const QString& table, const QStringList& columns)
{
    std::vector<std::pair<QString, QStringList>> out;
    for (const auto& t : Schema::tables())
        out.emplace_back(t.name, t.name == table ? columns : t.columns);
    return out;
}

QStringList without(QStringList columns, const QStringList& dropped)
{
    for (const auto& d : dropped)
        columns.removeAll(d);
    return columns;
}

QStringList schemaColumns(const QString& table)
{
    for (const auto& t : Schema::tables())
        if (t.name == table)
            return t.columns;
    return {};
}

} // namespace

TEST(DataModule, RefusesAMissingFileWithoutCreatingIt)
{
    TempDatabase db(true);
    try {
        TDM4 dm(db.path());
        FAIL() << "opened a missing database";
    } catch (const DataError& e) {
        const QString message = QString::fromUtf8(e.what());
        EXPECT_TRUE(message.contains("CardDbase.mdb")) << message.toStdString();
        EXPECT_TRUE(message.contains(db.dir())) << message.toStdString();
    }
    EXPECT_FALSE(QFile::exists(db.path()));
}

TEST(DataModule, RefusesAFileThatIsNotADatabaseAndLeavesItAsItWas)
{
    for (const QByteArray& content : {QByteArray(4096, 'x'), QByteArray()}) {
        TempDatabase db(true);
        QFile f(db.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        try {
            TDM4 dm(db.path());
            FAIL() << "opened a file of " << content.size() << " bytes";
        } catch (const DataError& e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.contains("CardDbase.mdb")) << message.toStdString();
            EXPECT_TRUE(message.contains("不是本系统能打开的数据库")) << message.toStdString();
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), content);
    }
}

TEST(NewDatabase, HoldsTheTablesTheSettingsRowsAndAHashedAdministrator)
{
    TempDatabase db;
    TDM4& dm = db.dm();
    for (const auto& t : Schema::tables())
        EXPECT_EQ(columnsOf(dm, t.name), t.columns) << t.name.toStdString();
    EXPECT_EQ(dm.SyssetADO.recordCount(), 1);
    EXPECT_EQ(dm.chargeADO.recordCount(), 1);
    const auto admin = dm.loginADO.findFirst({{"用户名", "admin"}});
    ASSERT_TRUE(admin);
    EXPECT_EQ(admin->value(u"用户权限"), "1");
    EXPECT_TRUE(PasswordHash::isHash(admin->value(u"用户密码")));
    EXPECT_TRUE(PasswordHash::verify("admin123", admin->value(u"用户密码")));
    NewDatabaseOptions again;
    again.adminName = "x";
    again.adminPassword = "y";
    EXPECT_THROW(createDatabase(db.path(), again), DataError); // never overwrites
}

TEST(TableQuery, FindsValuesWithQuotesAndActsOnTheOneRowFound)
{
    TempDatabase db;
    TableQuery& owners = db.dm().yuserADO;
    for (const char* name : {"O'Brien", "张三", "张三", "李四"}) {
        Record r = owners.newRecord();
        r.setValue(u"卡号", "1");
        r.setValue(u"姓名", QString::fromUtf8(name));
        owners.append(r);
    }
    auto quoted = owners.findFirst({{"姓名", "O'Brien"}});
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->value(u"姓名"), "O'Brien");
    EXPECT_EQ(owners.recordCount({{"姓名", "x' OR '1'='1"}}), 0);

    // Two identical rows: editing and deleting the first match leaves the second alone.
    auto first = owners.findFirst({{"姓名", "张三"}});
    ASSERT_TRUE(first);
    first->setValue(u"住址", "一号楼");
    owners.post(*first);
    EXPECT_EQ(owners.recordCount({{"姓名", "张三"}, {"住址", "一号楼"}}), 1);
    owners.remove(*first);
    EXPECT_EQ(owners.recordCount({{"姓名", "张三"}}), 1);
    EXPECT_EQ(owners.recordCount(), 3);

    // Table order is insertion order; NULL reads as the empty text; names are case-blind.
    const auto all = owners.findAll();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].value(u"姓名"), "O'Brien");
    EXPECT_EQ(all[2].value(u"姓名"), "李四");
    EXPECT_EQ(all[0].value(u"PASSNEW"), "");
    EXPECT_THROW(all[0].value(u"no such column"), DataError);
    EXPECT_EQ(owners.recordCount({{"卡号", "2"}}), 0);
}

TEST(TableQuery, EditingTheFirstRowOfAnEmptyTableInsertsOne)
{
    TempDatabase db;
    TableQuery& charge = db.dm().chargeADO;
    charge.remove(*charge.findFirst());
    ASSERT_EQ(charge.recordCount(), 0);
    charge.editFirst([](Record& r) { r.setValue(u"限制类型", "CPU"); });
    charge.editFirst([](Record& r) { r.setValue(u"收费标准", "1"); });
    ASSERT_EQ(charge.recordCount(), 1);
    EXPECT_EQ(charge.findFirst()->value(u"限制类型"), "CPU");
    EXPECT_EQ(charge.findFirst()->value(u"收费标准"), "1");
}

TEST(TableQuery, StreamsOnlyTheAskedColumns)
{
    TempDatabase db;
    TableQuery& cards = db.dm().wuyeADO;
    for (int i = 0; i < 3; ++i) {
        Record r = cards.newRecord();
        r.setValue(u"卡号", QString::number(65001 + i));
        cards.append(r);
    }
    QStringList seen;
    cards.forEach({}, {"卡号"}, [&](const Record& r) {
        EXPECT_EQ(r.columns().size(), 1);
        seen << r.value(u"卡号");
    });
    EXPECT_EQ(seen, QStringList({"65001", "65002", "65003"}));
}

TEST(SchemaUpgrade, AFullDatabaseGetsNoStatement)
{
    TempDatabase db;
    const auto before = columnsOf(db.dm(), "UserIcinfo");
    UpdateTableFields(db.dm());
    for (const auto& t : Schema::tables())
        EXPECT_EQ(columnsOf(db.dm(), t.name), t.columns);
    EXPECT_EQ(columnsOf(db.dm(), "UserIcinfo"), before);
}

TEST(SchemaUpgrade, AddsExactlyTheMissingColumnsInOrder)
{
    TempDatabase db(true);
    // controlinfo has 地下楼层 but lacks the other two; UserIcinfo has slots 1-4 complete.
    QStringList owner = schemaColumns("UserIcinfo");
    QStringList dropped = {"PassNew"};
    for (int k = 5; k <= 8; ++k)
        for (const char* c : {"地下楼层", "顶层楼层", "kzqno", "auto"})
            dropped << QString::fromUtf8(c) + QString::number(k);
    auto tables = fullTablesWith("controlinfo", without(schemaColumns("controlinfo"), {"顶层楼层", "公共楼层"}));
    for (auto& t : tables)
        if (t.first == "UserIcinfo")
            t.second = without(owner, dropped);
    createTables(db.path(), tables);
    TDM4& dm = db.open();

    UpdateTableFields(dm);

    const QStringList dev = columnsOf(dm, "controlinfo");
    EXPECT_EQ(dev.mid(dev.size() - 2), QStringList({"顶层楼层", "公共楼层"}));
    const QStringList users = columnsOf(dm, "UserIcinfo");
    QStringList expectedTail;
    for (int k = 5; k <= 8; ++k)
        for (const char* c : {"地下楼层", "顶层楼层", "kzqno", "auto"})
            expectedTail << QString::fromUtf8(c) + QString::number(k);
    expectedTail << "PassNew";
    EXPECT_EQ(users.mid(users.size() - expectedTail.size()), expectedTail);
    EXPECT_EQ(users.size(), owner.size());
}

TEST(SchemaUpgrade, ColumnNamesDifferingOnlyInCaseAreNotAddedAgain)
{
    TempDatabase db(true);
    auto tables = fullTablesWith("wuyecard", {"卡号", "持卡人姓名", "持卡人电话", "所属部门", "注销状态", "有效期至", "备注"});
    for (auto& t : tables)
        if (t.first == "UserIcinfo")
            t.second.replaceInStrings("PassNew", "PASSNEW");
    createTables(db.path(), tables);
    TDM4& dm = db.open();
    UpdateTableFields(dm);
    EXPECT_TRUE(columnsOf(dm, "UserIcinfo").contains("PASSNEW"));
    EXPECT_FALSE(columnsOf(dm, "UserIcinfo").contains("PassNew"));
}

TEST(SchemaUpgrade, AFailingStatementStopsTheRest)
{
    TempDatabase db(true);
    std::vector<std::pair<QString, QStringList>> tables;
    for (const auto& t : Schema::tables())
        if (t.name != "config") // config is missing: its statement fails
            tables.emplace_back(t.name, t.name == "wuyecard" ? without(t.columns, {"有效期至"}) : t.columns);
    createTables(db.path(), tables);
    TDM4& dm = db.open();
    EXPECT_THROW(UpdateTableFields(dm), DataError);
    EXPECT_FALSE(columnsOf(dm, "wuyecard").contains("有效期至"));
}
