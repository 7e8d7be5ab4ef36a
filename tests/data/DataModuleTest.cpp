// The data module: opening the database, finding and changing one row, the schema upgrade.
#include "DataModule.h"
#include "FileReplaced.h"
#include "NewDatabase.h"
#include "OtherProgram.h"
#include "PasswordHash.h"
#include "Schema.h"
#include "SchemaUpgrade.h"
#include "TempDatabase.h"
#include "TreeTable.h"
#include "Unwritable.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>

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

// How long the tests' connections wait for another program's lock.
constexpr int ShortWaitMs = 150;

TEST(DataModule, ADatabaseAnotherProgramHoldsIsReportedAsInUseNotAsBroken)
{
    TempDatabase db;
    db.close();
    OtherProgram other(db.path());
    other.hold(OtherProgram::Hold::Exclusive);
    try {
        TDM4 dm(db.path(), ShortWaitMs);
        FAIL() << "opened a database another program holds";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.busy());
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("数据库文件 CardDbase.mdb (目录 %1) 是一个数据库，但正被其他程序使用并锁定，"
                                 "本系统现在无法读取它。请关闭使用该文件的其他程序（如另一个本系统、备份或数据库"
                                 "查看工具）后，再启动本系统。")
                      .arg(db.dir()));
    }
    other.letGo();
    TDM4 dm(db.path(), ShortWaitMs);
    EXPECT_EQ(dm.SyssetADO.recordCount(), 1);
}

// Each kind of statement the program runs, on a database another program holds: the read paths
// under an exclusive lock, the write paths under a write lock.
TEST(DataModule, AStatementOnAHeldDatabaseFailsWithTheBusyMessage)
{
    const QString busy = QStringLiteral("数据库文件 CardDbase.mdb 正被其他程序使用（已被锁定），本次操作未能完成。"
                                        "请关闭使用该文件的其他程序（如另一个本系统、备份或数据库查看工具）后重试。");
    TempDatabase db;
    TDM4& dm = db.open(ShortWaitMs);
    const struct {
        const char* name;
        OtherProgram::Hold hold;
        std::function<void()> statement;
    } cases[] = {
        {"findFirst", OtherProgram::Hold::Exclusive, [&] { dm.SyssetADO.findFirst(); }},
        {"forEachRaw", OtherProgram::Hold::Exclusive,
         [&] { dm.yuserADO.forEachRaw({}, {QStringLiteral("卡号")}, [](const QByteArrayView*, int) {}); }},
        {"append", OtherProgram::Hold::Write, [&] { dm.HmdADO.append(dm.HmdADO.newRecord()); }},
        {"transaction", OtherProgram::Hold::Write,
         [&] {
             dm.transaction([&] { dm.SyssetADO.editFirst([](Record& r) { r.setValue(u"xqno", "2"); }); });
         }},
        {"execute", OtherProgram::Hold::Write, [&] { dm.execute(QStringLiteral("CREATE TABLE t (x)")); }},
        {"exclusive transaction", OtherProgram::Hold::Read,
         [&] { TDM4::Transaction t(dm, TDM4::Transaction::Lock::Exclusive); }},
    };
    for (const auto& c : cases) {
        OtherProgram other(db.path());
        other.hold(c.hold);
        try {
            c.statement();
            ADD_FAILURE() << c.name << " ran on a held database";
        } catch (const DataError& e) {
            EXPECT_TRUE(e.busy()) << c.name;
            EXPECT_EQ(QString::fromUtf8(e.what()), busy) << c.name;
        }
        other.letGo();
        EXPECT_NO_THROW(c.statement()) << c.name; // the same statement once the other program let go
    }
    EXPECT_EQ(dm.SyssetADO.findFirst()->value(u"xqno"), "2");
}

// A database this program cannot write: taking it for writing fails at once with the read-only
// message, which names the file and its directory, and leaves no transaction open; a plain
// write fails with the same words. Once it can be written again, both work.
class DatabaseCannotBeWritten : public testing::TestWithParam<Unwritable::Way> {};

TEST_P(DatabaseCannotBeWritten, TakingItForWritingFailsWithTheReadOnlyMessage)
{
    if (Unwritable::ranAsUnprivilegedUser(GetParam()))
        return;
    TempDatabase db;
    TDM4& dm = db.dm();
    const QString readOnly = QStringLiteral("数据库文件 CardDbase.mdb (目录 %1) 不能写入，本次操作未能完成。"
                                            "请让本系统能写入该文件和它所在的目录（检查两者的权限，以及磁盘是否"
                                            "以只读方式挂载）后重试。")
                                 .arg(db.dir());
    const struct {
        const char* name;
        std::function<void()> statement;
    } cases[] = {
        // First: once the file can be written again, the first write after it opens the
        // connection afresh, whichever kind of write it is.
        {"execute", [&] { dm.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS written (x)")); }},
        {"exclusive transaction", [&] { TDM4::Transaction(dm, TDM4::Transaction::Lock::Exclusive).commit(); }},
        {"editFirst", [&] { dm.SyssetADO.editFirst([](Record& r) { r.setValue(u"xqno", "2"); }); }},
        {"append", [&] { dm.HmdADO.append(dm.HmdADO.newRecord()); }},
    };
    {
        const Unwritable unwritable(db, GetParam());
        for (const auto& c : cases) {
            try {
                c.statement();
                ADD_FAILURE() << c.name << " wrote to a database that cannot be written";
            } catch (const DataError& e) {
                EXPECT_TRUE(e.readOnly()) << c.name;
                EXPECT_EQ(QString::fromUtf8(e.what()), readOnly) << c.name;
            }
        }
        // No transaction was left open: a new one begins and reads.
        TDM4::Transaction reading(dm);
        EXPECT_EQ(dm.SyssetADO.findFirst()->value(u"xqno"), "1");
        reading.commit();
    }
    for (const auto& c : cases)
        EXPECT_NO_THROW(c.statement()) << c.name;
    EXPECT_EQ(dm.SyssetADO.findFirst()->value(u"xqno"), "2");
}

INSTANTIATE_TEST_SUITE_P(EveryWay, DatabaseCannotBeWritten,
                         testing::Values(Unwritable::Way::ReadOnlyOpen, Unwritable::Way::QueryOnly,
                                         Unwritable::Way::FileMode, Unwritable::Way::DirectoryMode),
                         [](const auto& info) { return std::string(wayName(info.param)); });

// The engine keeps a file it opened read-only read-only. Once the file can be written again, the
// data module opens its connection afresh before the next write, but never while something is in
// progress on it: inside a transaction, or while rows are being read, the write is refused as
// before and what is in progress goes on unharmed. The next write after it works.
TEST(DataModule, AFileWritableAgainIsReopenedOnlyWhenNothingIsInProgressOnTheConnection)
{
    if (Unwritable::ranAsUnprivilegedUser(Unwritable::Way::FileMode))
        return;
    const auto addOwner = [](const char* cardNo) {
        Record row = DM4->yuserADO.newRecord();
        row.setValue(u"卡号", QString::fromLatin1(cardNo));
        DM4->yuserADO.append(row);
    };
    const struct {
        const char* name;
        // Runs writeRefused while something is in progress.
        std::function<void(const std::function<void()>& writeRefused)> inProgress;
    } cases[] = {
        {"transaction",
         [](const std::function<void()>& writeRefused) {
             TDM4::Transaction reading(*DM4);
             EXPECT_EQ(DM4->yuserADO.recordCount(), 3);
             writeRefused();
             EXPECT_EQ(DM4->yuserADO.recordCount(), 3);
             EXPECT_NO_THROW(reading.commit());
         }},
        {"rows being read",
         [](const std::function<void()>& writeRefused) {
             QStringList seen;
             DM4->yuserADO.forEachRaw({}, {QStringLiteral("卡号")}, [&](const QByteArrayView* cells, int) {
                 seen << QString::fromUtf8(cells[0]);
                 if (seen.size() == 1)
                     writeRefused();
             });
             EXPECT_EQ(seen, QStringList({"1", "2", "3"}));
         }},
    };
    for (const auto& c : cases) {
        TempDatabase db;
        for (const char* cardNo : {"1", "2", "3"})
            addOwner(cardNo);
        std::optional<Unwritable> unwritable(std::in_place, db, Unwritable::Way::FileMode);
        c.inProgress([&] {
            unwritable.reset(); // the file's mode is given back
            try {
                addOwner("4");
                ADD_FAILURE() << c.name << ": the connection was opened afresh while in use";
            } catch (const DataError& e) {
                EXPECT_TRUE(e.readOnly()) << c.name << ": " << e.what();
            }
        });
        EXPECT_NO_THROW(addOwner("5")) << c.name;
        EXPECT_NO_THROW(TDM4::Transaction(*DM4, TDM4::Transaction::Lock::Exclusive).commit()) << c.name;
        QStringList cardNos;
        for (const Record& r : DM4->yuserADO.findAll())
            cardNos << r.value(u"卡号");
        EXPECT_EQ(cardNos, QStringList({"1", "2", "3", "5"})) << c.name;
    }
}

// The tree utility writes as every other write does: once the file can be written again, its
// first statement works at once.
TEST(TreeTable, WritesAtOnceOnceTheFileCanBeWrittenAgain)
{
    if (Unwritable::ranAsUnprivilegedUser(Unwritable::Way::FileMode))
        return;
    TempDatabase db;
    db.dm().execute(QStringLiteral("CREATE TABLE tree (id INTEGER, pid INTEGER, caption TEXT)"));
    TreeTable tree(db.dm().connectionName(), QStringLiteral("tree"), QStringLiteral("id"), QStringLiteral("pid"),
                   QStringLiteral("caption"));
    {
        const Unwritable unwritable(db, Unwritable::Way::FileMode);
        EXPECT_FALSE(tree.insert(1, 0, QStringLiteral("一号楼")));
    }
    EXPECT_TRUE(tree.insert(1, 0, QStringLiteral("一号楼"))) << tree.errStr().toStdString();
    const std::vector<TreeRow> rows = tree.subtree(0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].caption, QStringLiteral("一号楼"));
}

namespace {

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString replacedMessage(const TempDatabase& db)
{
    return QStringLiteral("数据库文件 CardDbase.mdb (目录 %1) 在本系统运行时被移走、删除或替换了，已不是本系统打开的"
                          "那个文件，本次操作未能完成。请重新启动本系统后重试。")
        .arg(db.dir());
}

} // namespace

// The database file taken from under the running program: another community's database put at
// its path, or nothing, while the connection may write or while the engine holds it read-only
// (the file's mode was 0444 when it was opened, and the file now at the path can be written).
// Every write is refused with the message that says so, and neither file changes; reads go on
// from the file that was opened. Once the file is back at its path, the same writes work at once.
class DatabaseFileReplaced : public testing::TestWithParam<std::tuple<FileReplaced::Way, bool>> {};

TEST_P(DatabaseFileReplaced, EveryWriteIsRefusedAndReadsGoOnFromTheFileThatWasOpened)
{
    const auto [way, heldReadOnly] = GetParam();
    if (heldReadOnly && Unwritable::ranAsUnprivilegedUser(Unwritable::Way::FileMode))
        return;
    TempDatabase db;
    TDM4& dm = db.dm();
    dm.execute(QStringLiteral("CREATE TABLE tree (id INTEGER, pid INTEGER, caption TEXT)"));
    TreeTable tree(dm.connectionName(), QStringLiteral("tree"), QStringLiteral("id"), QStringLiteral("pid"),
                   QStringLiteral("caption"));
    const struct {
        const char* name;
        std::function<void()> write;
    } writes[] = {
        {"exclusive transaction", [&] { TDM4::Transaction(dm, TDM4::Transaction::Lock::Exclusive).commit(); }},
        {"transaction",
         [&] { dm.transaction([&] { dm.SyssetADO.editFirst([](Record& r) { r.setValue(u"xqno", "3"); }); }); }},
        {"editFirst", [&] { dm.chargeADO.editFirst([](Record& r) { r.setValue(u"收费标准", "5"); }); }},
        {"append", [&] { dm.HmdADO.append(dm.HmdADO.newRecord()); }},
        {"execute", [&] { dm.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS written (x)")); }},
    };
    std::optional<Unwritable> readOnly;
    if (heldReadOnly)
        readOnly.emplace(db, Unwritable::Way::FileMode);
    const QByteArray opened = contentOf(db.path());
    {
        const FileReplaced gone(db, way);
        for (const auto& w : writes) {
            try {
                w.write();
                ADD_FAILURE() << w.name << ": written";
            } catch (const DataError& e) {
                EXPECT_EQ(e.cause(), DataError::Cause::Replaced) << w.name;
                EXPECT_EQ(QString::fromUtf8(e.what()), replacedMessage(db)) << w.name;
            }
        }
        EXPECT_FALSE(tree.insert(1, 0, QStringLiteral("一号楼")));
        EXPECT_EQ(tree.errStr(), replacedMessage(db));
        const std::optional<Record> settings = dm.SyssetADO.findFirst();
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->value(u"xqno"), "1");
        EXPECT_TRUE(gone.pathHoldsWhatWasPutThere());
        EXPECT_EQ(contentOf(gone.movedTo()), opened);
    }
    readOnly.reset();
    for (const auto& w : writes)
        EXPECT_NO_THROW(w.write()) << w.name;
    EXPECT_TRUE(tree.insert(1, 0, QStringLiteral("一号楼"))) << tree.errStr().toStdString();
    EXPECT_EQ(dm.SyssetADO.findFirst()->value(u"xqno"), "3");
}

INSTANTIATE_TEST_SUITE_P(EveryWay, DatabaseFileReplaced,
                         testing::Combine(testing::Values(FileReplaced::Way::AnotherFile, FileReplaced::Way::NoFile),
                                          testing::Bool()),
                         [](const auto& info) {
                             return std::string(wayName(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) ? "HeldReadOnly" : "Writable");
                         });

// A transaction begun before the file was replaced: its first write is refused as well (the
// engine finds it as it creates the journal), with the same message.
TEST(DataModule, AWriteInATransactionBegunBeforeTheFileWasReplacedIsRefusedTheSame)
{
    TempDatabase db;
    TDM4& dm = db.dm();
    TDM4::Transaction begun(dm);
    const FileReplaced gone(db, FileReplaced::Way::AnotherFile);
    try {
        dm.HmdADO.append(dm.HmdADO.newRecord());
        ADD_FAILURE() << "written";
    } catch (const DataError& e) {
        EXPECT_EQ(e.cause(), DataError::Cause::Replaced);
        EXPECT_EQ(QString::fromUtf8(e.what()), replacedMessage(db));
    }
}

namespace {

constexpr auto ModeReadOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr auto ModeWritable = ModeReadOnly | QFile::WriteOwner;

// The database as it was before the change that was left unfinished: no journal, the change gone.
void expectTheChangeRolledBack(const TempDatabase& db, TDM4& dm)
{
    EXPECT_FALSE(QFile::exists(db.path() + QStringLiteral("-journal")));
    EXPECT_EQ(dm.SyssetADO.findFirst()->value(u"xqno"), "1");
    EXPECT_EQ(dm.RecordADO.recordCount(), 0);
}

} // namespace

// A change another program left unfinished while this one held the file read-only: the engine
// must roll it back before anything can be read, and only a connection that may write can. A read
// and a write are both refused with the read-only message; once the file can be written, the very
// next one works, on the database as it was before the change.
TEST(DataModule, AChangeLeftUnfinishedIsRolledBackAtOnceOnceTheFileCanBeWritten)
{
    if (Unwritable::ranAsUnprivilegedUser(Unwritable::Way::FileMode))
        return;
    const struct {
        const char* name;
        std::function<void()> statement;
    } cases[] = {
        {"read", [] { DM4->chargeADO.findFirst(); }},
        {"write", [] { TDM4::Transaction(*DM4, TDM4::Transaction::Lock::Exclusive).commit(); }},
    };
    for (const auto& c : cases) {
        TempDatabase db;
        std::optional<Unwritable> unwritable(std::in_place, db, Unwritable::Way::FileMode);
        dieInTheMiddleOfAChange(db.path());
        try {
            c.statement();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DataError& e) {
            EXPECT_TRUE(e.readOnly()) << c.name << ": " << e.what();
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("数据库文件 CardDbase.mdb (目录 %1) 不能写入，本次操作未能完成。请让本系统能写入"
                                     "该文件和它所在的目录（检查两者的权限，以及磁盘是否以只读方式挂载）后重试。")
                          .arg(db.dir()))
                << c.name;
        }
        unwritable.reset();
        EXPECT_NO_THROW(c.statement()) << c.name;
        expectTheChangeRolledBack(db, db.dm());
    }
}

// Starting on a database that cannot be written and holds a change another program left
// unfinished (its file's mode 0444, or its directory's 0555): the start says that the file cannot be
// written and holds an unfinished change, never that it is no database; so does one that cannot
// be read without writing beside it (a database in write-ahead-log mode in a directory of mode
// 0555), without the unfinished change. Once the file and its directory can be written, the
// program starts on the database as it was before the change.
TEST(DataModule, StartingOnADatabaseThatCannotBeReadWithoutWritingSaysWhy)
{
    if (Unwritable::ranAsUnprivilegedUser(Unwritable::Way::FileMode))
        return;
    constexpr auto DirectoryReadOnly = ModeReadOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const QString unfinished = QStringLiteral("不能写入，而其中有一项没有完成的修改（修改它的程序中途停止了）："
                                              "本系统要先撤销这项修改才能读取它。");
    const struct {
        const char* name;
        bool writeAheadLog;
        bool unfinishedChange;
        bool directory; // the directory's mode, else the file's
        QString says;   // after the file's name and directory
    } cases[] = {
        {"file 0444, unfinished change", false, true, false, unfinished},
        {"directory 0555, unfinished change", false, true, true, unfinished},
        {"directory 0555, write-ahead log", true, false, true, QStringLiteral("不能写入，本系统现在无法读取它。")},
    };
    for (const auto& c : cases) {
        TempDatabase db;
        if (c.writeAheadLog)
            db.dm().execute(QStringLiteral("PRAGMA journal_mode = WAL"));
        db.close();
        if (c.unfinishedChange)
            dieInTheMiddleOfAChange(db.path());
        const QString target = c.directory ? db.dir() : db.path();
        ASSERT_TRUE(QFile::setPermissions(target, c.directory ? DirectoryReadOnly : ModeReadOnly)) << c.name;
        try {
            TDM4 dm(db.path());
            ADD_FAILURE() << c.name << ": started";
        } catch (const DataError& e) {
            EXPECT_TRUE(e.readOnly()) << c.name;
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("数据库文件 CardDbase.mdb (目录 %1) %2请让本系统能写入该文件和它所在的目录"
                                     "（检查两者的权限，以及磁盘是否以只读方式挂载）后，再启动本系统。")
                          .arg(db.dir(), c.says))
                << c.name;
        }
        ASSERT_TRUE(QFile::setPermissions(target, c.directory ? DirectoryReadOnly | QFile::WriteOwner : ModeWritable))
            << c.name;
        TDM4& dm = db.open();
        if (c.unfinishedChange)
            expectTheChangeRolledBack(db, dm);
        EXPECT_EQ(dm.SyssetADO.findFirst()->value(u"xqno"), "1") << c.name;
    }
}

// A statement that fails for any other reason says in the operator's words what went wrong; the
// engine's own words follow only as a detail. A full disk (here: the connection may not grow the
// file) is a stop of its own, told as such.
TEST(DataModule, AFailedStatementSaysWhatWentWrongInChinese)
{
    TempDatabase db;
    TDM4& dm = db.dm();
    dm.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON hmd "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString full = QStringLiteral("数据库文件 CardDbase.mdb (目录 %1) 所在的磁盘已满，本次操作未能完成。"
                                        "请在该磁盘上腾出空间后重试。")
                             .arg(db.dir());
    const struct {
        const char* name;
        std::function<void()> statement;
        DataError::Cause cause;
        QString message; // exact, or what it begins with before the engine's words
        const char* detail; // the engine's words that follow, or none
    } cases[] = {
        {"a full disk",
         [&] {
             dm.execute(QStringLiteral("PRAGMA max_page_count = 1")); // no more than the file holds now
             Record big = dm.RecordADO.newRecord();
             big.setValue(u"姓名", QString(20000, u'长'));
             dm.RecordADO.append(big);
         },
         DataError::Cause::DiskFull, full, nullptr},
        {"a refused change", [&] { dm.HmdADO.append(dm.HmdADO.newRecord()); }, DataError::Cause::Other,
         QStringLiteral("数据库文件 CardDbase.mdb 拒绝了这项修改（数据库的说明："), "refused"},
        {"a statement the engine does not know", [&] { dm.execute(QStringLiteral("SELEC 1")); },
         DataError::Cause::Other, QStringLiteral("数据库文件 CardDbase.mdb 的操作未能完成（数据库的说明：SELEC 1: "),
         "syntax error"},
    };
    for (const auto& c : cases) {
        try {
            c.statement();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DataError& e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_EQ(e.cause(), c.cause) << c.name;
            if (c.detail) {
                EXPECT_TRUE(message.startsWith(c.message)) << c.name << ": " << e.what();
                EXPECT_TRUE(message.contains(QString::fromUtf8(c.detail))) << c.name << ": " << e.what();
            } else {
                EXPECT_EQ(message, c.message) << c.name;
            }
        }
    }
    // The disk has room again: the same row is stored.
    dm.execute(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    Record big = dm.RecordADO.newRecord();
    big.setValue(u"姓名", QString(20000, u'长'));
    EXPECT_NO_THROW(dm.RecordADO.append(big));
}

// The result codes a test cannot make the engine give as this user: each is told as what it means.
TEST(DataModule, EveryResultCodeIsToldAsWhatItMeans)
{
    const QString file = QStringLiteral("/srv/office/CardDbase.mdb");
    const struct {
        int code;
        DataError::Cause cause;
        const char* begins;
    } cases[] = {
        {SQLITE_BUSY, DataError::Cause::Busy, "数据库文件 CardDbase.mdb 正被其他程序使用（已被锁定），本次操作未能完成。"},
        {SQLITE_LOCKED_SHAREDCACHE, DataError::Cause::Busy, "数据库文件 CardDbase.mdb 正被其他程序使用"},
        {SQLITE_READONLY_DIRECTORY, DataError::Cause::ReadOnly, "数据库文件 CardDbase.mdb (目录 /srv/office) 不能写入，"},
        {SQLITE_CANTOPEN, DataError::Cause::ReadOnly, "数据库文件 CardDbase.mdb (目录 /srv/office) 不能写入，"},
        // The journal left beside the file cannot be deleted: its directory cannot be written.
        {SQLITE_IOERR_DELETE, DataError::Cause::ReadOnly, "数据库文件 CardDbase.mdb (目录 /srv/office) 不能写入，"},
        {SQLITE_FULL, DataError::Cause::DiskFull, "数据库文件 CardDbase.mdb (目录 /srv/office) 所在的磁盘已满，"},
        // Found by the engine as a write begins, on a connection whose file was moved away.
        {SQLITE_READONLY_DBMOVED, DataError::Cause::Replaced,
         "数据库文件 CardDbase.mdb (目录 /srv/office) 在本系统运行时被移走、删除或替换了，"},
        {SQLITE_IOERR_WRITE, DataError::Cause::Other,
         "读写数据库文件 CardDbase.mdb 时出错（磁盘或文件系统的输入输出错误）（数据库的说明：COMMIT: disk I/O error）"},
        {SQLITE_CORRUPT, DataError::Cause::Other, "数据库文件 CardDbase.mdb 已损坏（数据库的说明：COMMIT: "},
        {SQLITE_NOTADB, DataError::Cause::Other, "数据库文件 CardDbase.mdb 已损坏（数据库的说明：COMMIT: "},
    };
    for (const auto& c : cases) {
        const DataError e =
            statementError(file, QStringLiteral("COMMIT"), c.code, QStringLiteral("disk I/O error"));
        EXPECT_EQ(e.cause(), c.cause) << c.code;
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(c.begins)))
            << c.code << ": " << e.what();
    }
}

// Taking the database for writing proves it with a real write of its first page, undone: only a
// page write creates the journal beside the file, and that is what a directory that cannot be
// written refuses (the lock alone is granted there). The user version the write used stays.
TEST(DataModule, TakingTheDatabaseForWritingWritesAPageAndUndoesIt)
{
    TempDatabase db;
    db.dm().execute(QStringLiteral("PRAGMA user_version = 7"));
    const QString journal = db.path() + QStringLiteral("-journal");
    {
        TDM4::Transaction deferred(db.dm());
        EXPECT_FALSE(QFile::exists(journal));
    }
    {
        TDM4::Transaction exclusive(db.dm(), TDM4::Transaction::Lock::Exclusive);
        EXPECT_TRUE(QFile::exists(journal));
        exclusive.commit();
    }
    EXPECT_FALSE(QFile::exists(journal));
    QSqlQuery q(QSqlDatabase::database(db.dm().connectionName()));
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 7);
}

TEST(DataModule, ATransactionInsideAnotherUndoesOnlyItsOwnWritesOnFailure)
{
    TempDatabase db;
    TDM4& dm = db.dm();
    const auto add = [&](const char* cardNo) {
        Record r = dm.yuserADO.newRecord();
        r.setValue(u"卡号", QString::fromLatin1(cardNo));
        dm.yuserADO.append(r);
    };
    const auto cardNos = [&] {
        QStringList out;
        for (const Record& r : dm.yuserADO.findAll())
            out << r.value(u"卡号");
        return out;
    };
    dm.transaction([&] {
        add("1");
        EXPECT_THROW(dm.transaction([&] {
            add("2");
            dm.transaction([&] { add("3"); });
            throw DataError(QStringLiteral("inner"));
        }),
                     DataError);
        dm.transaction([&] { add("4"); });
    });
    EXPECT_EQ(cardNos(), QStringList({"1", "4"}));
    EXPECT_THROW(dm.transaction([&] {
        dm.transaction([&] { add("5"); });
        throw DataError(QStringLiteral("outer"));
    }),
                 DataError);
    EXPECT_EQ(cardNos(), QStringList({"1", "4"}));
    dm.transaction([&] { add("6"); }); // the nesting is back at the outermost level
    EXPECT_EQ(cardNos(), QStringList({"1", "4", "6"}));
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

// A row set to the texts it was read as writes nothing, so other programs' values stay as they
// are: bytes that are not UTF-8, a blob, NULL. A changed text is written; so is a text changed and
// set back only when it differs from what was read.
TEST(TableQuery, APostedRowWritesOnlyTheTextsThatChanged)
{
    TempDatabase db;
    TableQuery& owners = db.dm().yuserADO;
    const qint64 rowId = owners.append(owners.newRecord()).rowId();
    QSqlQuery q(QSqlDatabase::database(db.dm().connectionName()));
    ASSERT_TRUE(
        q.exec(QStringLiteral("UPDATE UserIcinfo SET 姓名 = CAST(X'E5BCA0FF' AS TEXT), 电话 = X'3133', "
                              "住址 = NULL, 备注信息 = 'a', PassNew = 'b'")));
    const QStringList columns = {"姓名", "电话", "住址", "备注信息", "PassNew"};
    const auto cells = [&] {
        QStringList out;
        for (const QString& c : columns) {
            q.exec(QStringLiteral("SELECT typeof(\"%1\"), hex(\"%1\") FROM UserIcinfo").arg(c));
            q.next();
            out << q.value(0).toString() + u' ' + q.value(1).toString();
        }
        return out;
    };
    const QStringList before = cells();

    Record row = *owners.findByRowId(rowId);
    for (const QString& c : columns)
        row.setValue(c, row.value(c));
    row.setValue(u"PassNew", QStringLiteral("c"));
    row.setValue(u"PassNew", QStringLiteral("b"));
    row.setValue(u"备注信息", QStringLiteral("x"));
    owners.post(row);
    QStringList expected = before;
    expected[3] = QStringLiteral("text 78");
    EXPECT_EQ(cells(), expected);

    // The bytes as stored, a blob's and a NULL's too.
    const auto bytes = owners.storedBytes(rowId, columns);
    EXPECT_EQ(bytes.value(QStringLiteral("姓名")), QByteArray("\xE5\xBC\xA0\xFF"));
    EXPECT_EQ(bytes.value(QStringLiteral("电话")), QByteArray("13"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("住址")));
    EXPECT_TRUE(bytes.value(QStringLiteral("住址")).isEmpty());
    EXPECT_TRUE(owners.storedBytes(rowId + 1, columns).isEmpty());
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
