// Every card operation that stores rows, while another program holds the database, while the
// database cannot be written or while its file is no longer at its path: it stops before the port
// opens with a message that says so, and works once the cause is gone. A card that was written always has its rows stored, or the
// operator is told that they were not.
#include "CardsFixture.h"
#include "ClearCard.h"
#include "Connection.h"
#include "FileReplaced.h"
#include "HmdCardFlow.h"
#include "OtherProgram.h"
#include "OwnerRecords.h"
#include "Schema.h"
#include "Unwritable.h"
#include "UserCardFlow.h"
#include "WyCardFlow.h"
#include "WyCardRecords.h"
#include "WyHmdCardFlow.h"

#include <QSqlQuery>
#include <optional>

using namespace cardtest;

namespace {

constexpr int ShortWaitMs = 150;

const QString Busy = QStringLiteral("数据库文件 CardDbase.mdb 正被其他程序使用（已被锁定），本次制卡已停止："
                                    "没有写卡，也没有保存任何数据。请关闭使用该文件的其他程序（如另一个本系统、"
                                    "备份或数据库查看工具）后重试。");

const HmdElevator ElevatorA{QStringLiteral("3"), QStringLiteral("A")};

std::vector<CardListRow> listRows(std::initializer_list<const char*> cardNos)
{
    std::vector<CardListRow> out;
    for (const char* c : cardNos)
        out.push_back({QString::fromLatin1(c), -1});
    return out;
}

void addStaffCard(const char* cardNo, const char* state)
{
    Record row = DM4->wuyeADO.newRecord();
    row.setValue(u"卡号", QString::fromLatin1(cardNo));
    row.setValue(u"注销状态", QString::fromLatin1(state));
    DM4->wuyeADO.append(row);
}

// Every row of every table, as text.
QStringList everyRow()
{
    QStringList rows;
    for (const auto& t : Schema::tables()) {
        // Through the data layer's own way to its connection, as the program reads.
        QSqlQuery q(connectionFor(DM4->connectionName(), StatementUse::Read));
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteIdentifier(t.name))));
        while (q.next()) {
            QStringList cells{t.name};
            for (int i = 0; i < t.columns.size(); ++i)
                cells << q.value(i).toString();
            rows << cells.join(u'|');
        }
    }
    return rows;
}

struct Flow {
    const char* name;
    std::function<void()> rows;
    std::function<void(RecordingHost&)> run;
    const char* caption;
    const char* success;
};

void PrintTo(const Flow& flow, std::ostream* out) { *out << flow.name; }

const Flow Flows[] = {
    {"OwnerCard",
     [] {
         addElevator(QStringLiteral("A"), QStringLiteral("3"));
         addOwner({{"卡号", "8"}, {"kzqname1", "A"}, {"lc1", floorText({0})}});
     },
     [](RecordingHost& host) { MakeUserCard(host, QStringLiteral("8")); }, "制卡提示", "制作成功！"},
    {"PropertyCard", [] { addStaffCard("65001", "0"); },
     [](RecordingHost& host) { MakeWyCard(host, QStringLiteral("65001")); }, "制卡提示", "物业卡制作成功！"},
    {"Blacklist",
     [] {
         addElevator(QStringLiteral("A"), QStringLiteral("3"));
         addOwner({{"卡号", "7"}, {"注销", "1"}, {"kzqname1", "A"}});
     },
     [](RecordingHost& host) { MakeHmdCard(host, &ElevatorA, listRows({"7"})); }, "提示",
     "黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"},
    {"Whitelist",
     [] {
         addElevator(QStringLiteral("A"), QStringLiteral("3"));
         addOwner({{"卡号", "7"}, {"注销", "0"}, {"kzqname1", "A"}});
     },
     [](RecordingHost& host) { MakeHmdCardRestore(host, &ElevatorA, {}, listRows({"7"})); }, "提示",
     "黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"},
    {"StaffBlacklist", [] { addStaffCard("65001", "0"); },
     [](RecordingHost& host) { MakeWyHmdCard(host, false, listRows({"65001"}), {}); }, "提示",
     "黑名单制作成功！"},
    {"FunctionCard", [] {}, [](RecordingHost& host) { MakeFunctionCard(host, true, true); }, "提示",
     "制作成功！"},
};

// A fresh database (short busy wait) and a card on the simulated reader behind COM1.
class FlowOnReader {
protected:
    FlowOnReader()
    {
        db.open(ShortWaitMs);
        mapCom1(sim.path());
        sim.insertCard(SimCard{});
    }

    // Runs flow inside whileCaused (which makes the database refuse it, runs the flow and ends
    // the cause): the flow shows only stop and stops before the port opens, nothing is stored and
    // the progress bar is not left moved. Once the cause is gone the same flow makes the card.
    void stopsBeforeThePortThenMakesTheCard(const Flow& flow, const QString& stop,
                                            const std::function<void(const std::function<void()>&)>& whileCaused)
    {
        flow.rows();
        const QStringList before = everyRow();
        whileCaused([&] { flow.run(host); });
        EXPECT_EQ(host.scripted.texts(), QStringList{stop});
        EXPECT_EQ(host.scripted.last().caption, QString::fromUtf8(flow.caption));
        EXPECT_TRUE(sim.received().empty()); // the port was never opened
        EXPECT_EQ(everyRow(), before);
        EXPECT_LE(host.progress, 0); // untouched, or back at 0

        host.scripted.clear();
        flow.run(host);
        EXPECT_EQ(host.scripted.texts(), QStringList{QString::fromUtf8(flow.success)});
        EXPECT_FALSE(sim.blocksWritten().empty());
        EXPECT_NE(everyRow(), before);
    }

    // The box of a flow stopped because the database cannot be written.
    QString readOnlyStop() const
    {
        return QStringLiteral("数据库文件 CardDbase.mdb (目录 %1) 不能写入，本次制卡已停止：没有写卡，也没有保存任何"
                              "数据。请让本系统能写入该文件和它所在的目录（检查两者的权限，以及磁盘是否以只读方式"
                              "挂载）后重试。")
            .arg(db.dir());
    }

    TempDatabase db;
    CardReaderSim sim;
    RecordedSleeps noPause;
    RecordingHost host;
};

class DatabaseInUseTest : public FlowOnReader,
                          public testing::TestWithParam<std::tuple<Flow, OtherProgram::Hold>> {};

TEST_P(DatabaseInUseTest, StopsBeforeThePortAndWorksOnceTheOtherProgramLetsGo)
{
    const Flow& flow = std::get<0>(GetParam());
    const OtherProgram::Hold hold = std::get<1>(GetParam());
    stopsBeforeThePortThenMakesTheCard(flow, Busy, [&](const std::function<void()>& run) {
        OtherProgram other(db.path());
        other.hold(hold);
        run();
        other.letGo();
    });
}

INSTANTIATE_TEST_SUITE_P(EveryFlowThatStoresRows, DatabaseInUseTest,
                         testing::Combine(testing::ValuesIn(Flows),
                                          testing::Values(OtherProgram::Hold::Write, OtherProgram::Hold::Read,
                                                          OtherProgram::Hold::Exclusive)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    holdName(std::get<1>(info.param));
                         });

// A database that cannot be written, in every way an office meets one: the flow proves it can
// write before the port opens, stops there with a message that names the file and says that
// nothing was written, and makes the card once the database can be written again.
class DatabaseCannotBeWrittenTest : public FlowOnReader,
                                    public testing::TestWithParam<std::tuple<Flow, Unwritable::Way>> {};

TEST_P(DatabaseCannotBeWrittenTest, StopsBeforeThePortAndWorksOnceItCanBeWritten)
{
    const Flow& flow = std::get<0>(GetParam());
    const Unwritable::Way way = std::get<1>(GetParam());
    if (Unwritable::ranAsUnprivilegedUser(way))
        return;
    stopsBeforeThePortThenMakesTheCard(flow, readOnlyStop(), [&](const std::function<void()>& run) {
        const Unwritable unwritable(db, way);
        run();
    });
}

INSTANTIATE_TEST_SUITE_P(EveryFlowThatStoresRows, DatabaseCannotBeWrittenTest,
                         testing::Combine(testing::ValuesIn(Flows),
                                          testing::Values(Unwritable::Way::ReadOnlyOpen, Unwritable::Way::QueryOnly,
                                                          Unwritable::Way::FileMode,
                                                          Unwritable::Way::DirectoryMode)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + wayName(std::get<1>(info.param));
                         });

// The database file taken from under the running program: another community's database put at
// its path (while the connection may write, or while the engine holds it read-only as on a file
// of mode 0444 when the program started), or nothing. The flow stops before the port opens and
// says that the file was replaced and the program must be started again; neither file changes.
// With the file back at its path (and its mode given back), the same flow makes the card.
struct Replacement {
    const char* name;
    FileReplaced::Way way;
    bool heldReadOnly;
};

void PrintTo(const Replacement& r, std::ostream* out) { *out << r.name; }

class DatabaseFileReplacedTest : public FlowOnReader,
                                 public testing::TestWithParam<std::tuple<Flow, Replacement>> {};

TEST_P(DatabaseFileReplacedTest, StopsBeforeThePortAndWritesNeitherFile)
{
    const Flow& flow = std::get<0>(GetParam());
    const Replacement& replacement = std::get<1>(GetParam());
    if (replacement.heldReadOnly && Unwritable::ranAsUnprivilegedUser(Unwritable::Way::FileMode))
        return;
    const QString replaced = QStringLiteral("数据库文件 CardDbase.mdb (目录 %1) 在本系统运行时被移走、删除或替换了，"
                                            "已不是本系统打开的那个文件，本次制卡已停止：没有写卡，也没有保存任何数据。"
                                            "请重新启动本系统后重试。")
                                 .arg(db.dir());
    stopsBeforeThePortThenMakesTheCard(flow, replaced, [&](const std::function<void()>& run) {
        std::optional<Unwritable> readOnly;
        if (replacement.heldReadOnly)
            readOnly.emplace(db, Unwritable::Way::FileMode);
        const FileReplaced gone(db, replacement.way);
        run();
        EXPECT_TRUE(gone.pathHoldsWhatWasPutThere());
    });
}

INSTANTIATE_TEST_SUITE_P(EveryFlowThatStoresRows, DatabaseFileReplacedTest,
                         testing::Combine(testing::ValuesIn(Flows),
                                          testing::Values(Replacement{"AnotherFile", FileReplaced::Way::AnotherFile, false},
                                                          Replacement{"AnotherFileHeldReadOnly",
                                                                      FileReplaced::Way::AnotherFile, true},
                                                          Replacement{"NoFile", FileReplaced::Way::NoFile, false})),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// A change another program left unfinished while the file's mode was 0444: nothing can be read
// until the change is rolled back, so every flow stops before the port opens with the read-only
// message. Once the file can be written, the same flow makes the card at once, on the database as
// it was before the change.
class UnfinishedChangeTest : public FlowOnReader, public testing::TestWithParam<Flow> {};

TEST_P(UnfinishedChangeTest, StopsBeforeThePortAndWorksOnceTheFileCanBeWritten)
{
    if (Unwritable::ranAsUnprivilegedUser(Unwritable::Way::FileMode))
        return;
    stopsBeforeThePortThenMakesTheCard(GetParam(), readOnlyStop(), [&](const std::function<void()>& run) {
        const Unwritable unwritable(db, Unwritable::Way::FileMode);
        dieInTheMiddleOfAChange(db.path());
        run();
    });
    EXPECT_EQ(DM4->SyssetADO.findFirst()->value(u"xqno"), "1");
}

INSTANTIATE_TEST_SUITE_P(EveryFlowThatStoresRows, UnfinishedChangeTest, testing::ValuesIn(Flows),
                         [](const auto& info) { return std::string(info.param.name); });

// Every routine that reads for a page, a dialog or a card flow, while another program holds the
// database so that nothing can be read: it raises the busy error, and never takes the failed read
// for a verdict on the data (an owner whose columns are wrong, a pane that failed, no free number).
TEST(ReadingWhileHeld, EveryReadingRoutineRaisesTheBusyError)
{
    TempDatabase db;
    db.open(ShortWaitMs);
    Flows[0].rows(); // owner 8, row 1
    addStaffCard("65001", "0");
    const struct {
        const char* name;
        std::function<void()> read;
    } reads[] = {
        {"GetUserInfo",
         [] {
             Tuserinfo info;
             GetUserInfo(QStringLiteral("8"), info);
         }},
        {"GetUserInfoOfRow",
         [] {
             Tuserinfo info;
             GetUserInfoOfRow(1, info);
         }},
        {"ShowUserInfo", [] { ShowUserInfo(QStringLiteral("8")); }},
        {"ShowUserInfoOfRow", [] { ShowUserInfoOfRow(1); }},
        {"GetNewUserCardNo",
         [] {
             int mode = 2;
             GetNewUserCardNo(mode);
         }},
        {"GetNewWyCardNo", [] { GetNewWyCardNo(); }},
        {"GetWyCardInfo",
         [] {
             Twycardinfo info;
             GetWyCardInfo(QStringLiteral("65001"), info);
         }},
    };
    OtherProgram other(db.path());
    other.hold(OtherProgram::Hold::Exclusive);
    for (const auto& r : reads) {
        try {
            r.read();
            ADD_FAILURE() << r.name << ": read nothing and raised nothing";
        } catch (const DataError& e) {
            EXPECT_TRUE(e.busy()) << r.name << ": " << e.what();
        }
    }
    other.letGo();
}

// Another program that takes the database after the settings were read, while the record is read:
// the flow stops with the busy message, and nothing is built, written or stored.
class HeldWhileTheRecordIsRead : public FlowOnReader, public testing::Test {};

TEST_F(HeldWhileTheRecordIsRead, TheFlowStopsWithTheBusyMessage)
{
    Flows[0].rows();
    OtherProgram other(db.path());
    CardFlowSteps steps;
    steps.readRecord = [&] {
        other.hold(OtherProgram::Hold::Exclusive);
        Tuserinfo info;
        GetUserInfo(QStringLiteral("8"), info);
        return CardFlowRecord{};
    };
    steps.buildAndWrite = [](const Tiniinfo&) {
        ADD_FAILURE() << "built";
        return int(crOk);
    };
    steps.addRecord = [] { ADD_FAILURE() << "stored"; };
    EXPECT_EQ(runCardFlow(host, userCardTexts(), steps).end, CardFlowEnd::DatabaseBusy);
    EXPECT_EQ(host.scripted.texts(), QStringList{Busy});
    EXPECT_TRUE(sim.received().empty());
    other.letGo();
}

// A database kept in write-ahead-log mode (set by another tool): readers never hold up a commit
// there, so a reader does not stop the card, and the card's rows are stored.
TEST(DatabaseInWalMode, AReaderDoesNotStopTheCardAndTheRowsAreStored)
{
    TempDatabase db;
    db.dm().execute(QStringLiteral("PRAGMA journal_mode = WAL"));
    db.open(ShortWaitMs);
    {
        QSqlQuery mode(QSqlDatabase::database(DM4->connectionName()));
        ASSERT_TRUE(mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next());
        ASSERT_EQ(mode.value(0).toString(), "wal");
    }
    CardReaderSim sim;
    sim.insertCard(SimCard{});
    mapCom1(sim.path());
    RecordedSleeps noPause;
    RecordingHost host;
    const Flow& blacklist = Flows[2];
    blacklist.rows();
    OtherProgram other(db.path());
    other.hold(OtherProgram::Hold::Read);
    blacklist.run(host);
    EXPECT_EQ(host.scripted.texts(), QStringList{QString::fromUtf8(blacklist.success)});
    EXPECT_EQ(DM4->yuserADO.findFirst({{QStringLiteral("卡号"), QStringLiteral("7")}})->value(u"注销"), "0");
    other.letGo();
}

// A database that refuses the rows of a written card (a trigger written elsewhere): the operator
// learns that the card was written and the database not updated. What was stored before the
// card was written stays: the owner card's storage address is on the card.
TEST(CardWrittenRowsRefused, TheErrorSaysSoAndTheStorageAddressStays)
{
    const struct {
        const char* name;
        const Flow& flow;
        const char* refusingTrigger;
        int storageRows;
    } cases[] = {
        {"owner card", Flows[0], "BEFORE INSERT ON CardRecord", 1},
        {"blacklist", Flows[2], "BEFORE UPDATE ON UserIcinfo", 0},
    };
    for (const auto& c : cases) {
        TempDatabase db;
        CardReaderSim sim;
        sim.insertCard(SimCard{});
        mapCom1(sim.path());
        RecordedSleeps noPause;
        RecordingHost host;
        c.flow.rows();
        DM4->execute(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                         .arg(QString::fromLatin1(c.refusingTrigger)));
        const QStringList before = everyRow();
        try {
            c.flow.run(host);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DataError& e) {
            const QString message = QString::fromUtf8(e.what());
            // What went wrong in the operator's words; the engine's only as a detail.
            EXPECT_TRUE(message.startsWith(QStringLiteral("IC卡已写入，但数据库未能更新：数据库文件 CardDbase.mdb "
                                                          "拒绝了这项修改（数据库的说明：")))
                << c.name << ": " << e.what();
        }
        EXPECT_FALSE(sim.blocksWritten().empty()) << c.name;
        EXPECT_TRUE(host.scripted.shown().isEmpty()) << c.name; // no success box
        EXPECT_TRUE(host.listRows.empty()) << c.name;
        EXPECT_EQ(storageRows(), c.storageRows) << c.name;
        QStringList after = everyRow();
        after.removeIf([](const QString& row) { return row.startsWith(QStringLiteral("用户发卡|")); });
        EXPECT_EQ(after, before) << c.name;
        EXPECT_EQ(host.progress, 0) << c.name;
    }
}

// The disk that holds the database is full (here: the connection may not grow the file). Before
// the card is written the flow stops with a box that says so, and nothing is written or stored;
// once there is room the same flow makes the card. After the card, the error says that the card
// was written and why the database was not updated.
class DiskFullTest : public FlowOnReader, public testing::Test {
protected:
    static void fillTheDisk() { DM4->execute(QStringLiteral("PRAGMA max_page_count = 1")); }
    static void makeRoom() { DM4->execute(QStringLiteral("PRAGMA max_page_count = 1073741823")); }
    // A text too long for the pages the file has: storing it needs new pages.
    static QString longText() { return QString(20000, u'长'); }
};

TEST_F(DiskFullTest, BeforeTheCardTheFlowStopsAndSaysSo)
{
    // The owner card stores its storage address once the card's serial number is read, before the
    // first block is written; the elevator's long name needs new pages.
    addElevator(longText(), QStringLiteral("3"));
    addOwner({{"卡号", "8"}, {"kzqname1", longText()}, {"lc1", floorText({0})}});
    const QStringList before = everyRow();
    fillTheDisk();
    const CardFlowOutcome stopped = MakeUserCard(host, QStringLiteral("8"));
    EXPECT_EQ(stopped.end, CardFlowEnd::DatabaseFull);
    EXPECT_EQ(host.scripted.texts(),
              QStringList{QStringLiteral("数据库文件 CardDbase.mdb (目录 %1) 所在的磁盘已满，本次制卡已停止：没有写卡，"
                                         "也没有保存任何数据。请在该磁盘上腾出空间后重试。")
                              .arg(db.dir())});
    EXPECT_TRUE(sim.blocksWritten().empty());
    EXPECT_EQ(host.progress, 0);
    makeRoom();
    EXPECT_EQ(everyRow(), before);

    host.scripted.clear();
    EXPECT_EQ(MakeUserCard(host, QStringLiteral("8")).result, crOk);
    EXPECT_EQ(host.scripted.texts(), QStringList{"制作成功！"});
    EXPECT_EQ(storageRows(), 1);
}

TEST_F(DiskFullTest, AfterTheCardTheErrorSaysTheCardWasWrittenAndWhy)
{
    Record card = DM4->wuyeADO.newRecord();
    card.setValue(u"卡号", QStringLiteral("65001"));
    card.setValue(u"注销状态", QStringLiteral("0"));
    card.setValue(u"持卡人姓名", longText()); // copied into the card-issue record
    DM4->wuyeADO.append(card);
    fillTheDisk();
    try {
        MakeWyCard(host, QStringLiteral("65001"));
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("IC卡已写入，但数据库未能更新：数据库文件 CardDbase.mdb (目录 %1) 所在的磁盘已满，"
                                 "本次操作未能完成。请在该磁盘上腾出空间后重试。\n"
                                 "卡上的内容与数据库不一致，请排除原因后重新制作这张卡。")
                      .arg(db.dir()));
    }
    EXPECT_FALSE(sim.blocksWritten().empty());
    EXPECT_TRUE(host.scripted.shown().isEmpty());
    makeRoom();
    EXPECT_EQ(DM4->RecordADO.recordCount(), 0);
}

// When what a flow stored cannot be committed, it matters only for a card that was written: the
// operator then learns that the database lacks what the card carries. A card that was not written
// (no card on the reader) shows its own result and nothing else; nothing stays stored. (A journal
// left in a directory that cannot be written fails the commit so; here a deferred reference does.)
class CommitRefusedTest : public FlowOnReader, public testing::Test {};

TEST_F(CommitRefusedTest, OnlyAWrittenCardIsToldThatTheDatabaseWasNotUpdated)
{
    DM4->execute(QStringLiteral("CREATE TABLE parent (id INTEGER PRIMARY KEY)"));
    DM4->execute(
        QStringLiteral("CREATE TABLE child (p REFERENCES parent (id) DEFERRABLE INITIALLY DEFERRED)"));
    DM4->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    for (const int result : {int(crNoCard), int(crPortError), int(crOk)}) {
        SCOPED_TRACE(result);
        host.scripted.clear();
        CardFlowSteps steps;
        steps.buildAndWrite = [result](const Tiniinfo&) {
            // No parent 7: refused at the commit.
            DM4->execute(QStringLiteral("INSERT INTO child VALUES (7)"));
            return result;
        };
        steps.addRecord = [] {};
        if (result != crOk) {
            EXPECT_EQ(runCardFlow(host, userCardTexts(), steps).result, result);
            EXPECT_EQ(host.scripted.texts(), QStringList{userCardTexts().results[size_t(result)]});
        } else {
            try {
                runCardFlow(host, userCardTexts(), steps);
                ADD_FAILURE() << "no error";
            } catch (const DataError& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
                    QStringLiteral("IC卡已写入，但数据库未能更新：数据库文件 CardDbase.mdb 拒绝了这项修改（")))
                    << e.what();
            }
            EXPECT_TRUE(host.scripted.shown().isEmpty());
        }
        QSqlQuery rows(QSqlDatabase::database(DM4->connectionName()));
        ASSERT_TRUE(rows.exec(QStringLiteral("SELECT count(*) FROM child")) && rows.next());
        EXPECT_EQ(rows.value(0).toInt(), 0);
        EXPECT_EQ(host.progress, 0);
    }
}

} // namespace
