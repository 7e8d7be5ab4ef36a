// The card-making flow's common shape and the owner card flow against a simulated reader.
#include "CardBlocks.h"
#include "CardRecords.h"
#include "CardsFixture.h"
#include "Conversions.h"
#include "Eventually.h"
#include "UserCardFlow.h"
#include "UserCardImage.h"

using namespace cardtest;

namespace {

TEST(CardFlowShape, EachResultGivesItsMessageAndOnlySuccessIsRecorded)
{
    TempDatabase db;
    const struct {
        int result;
        const char* text;
    } cases[] = {{0, "制作成功！"},         {1, "未检测到读写器！"}, {2, "未检测到有效IC卡！"},
                 {3, "IC卡密码校验错误！"}, {4, "信息写入失败！"},   {101, ""}};
    for (const auto& c : cases) {
        RecordingHost host;
        int recorded = 0;
        CardFlowSteps steps;
        steps.readRecord = [] { return CardFlowRecord{}; };
        steps.buildAndWrite = [&](const Tiniinfo& s) {
            EXPECT_EQ(s.error, QStringLiteral("0")); // the settings row was read first
            EXPECT_EQ(host.progress, 0);
            return c.result;
        };
        steps.addRecord = [&] { ++recorded; };
        const CardFlowOutcome out = runCardFlow(host, userCardTexts(), steps);
        EXPECT_EQ(out.end, CardFlowEnd::Finished);
        EXPECT_EQ(out.result, c.result);
        ASSERT_EQ(host.scripted.shown().size(), 1);
        const MessageRequest& box = host.scripted.last();
        EXPECT_EQ(box.text, QString::fromUtf8(c.text));
        EXPECT_EQ(box.caption, QStringLiteral("制卡提示"));
        EXPECT_EQ(box.type, MsgType::Information);
        EXPECT_EQ(box.buttons, unsigned(mbOK));
        EXPECT_EQ(recorded, c.result == 0 ? 1 : 0);
        EXPECT_EQ(host.progressAtBox.back(), c.result == 0 ? 100 : 0);
        EXPECT_EQ(host.progress, 0);
    }
}

TEST(CardFlowShape, CancelledRecordGoesOnOnlyOnYes)
{
    TempDatabase db;
    for (int answer : {int(mrYes), int(mrNo), int(mrNone)}) {
        RecordingHost host;
        bool built = false;
        CardFlowSteps steps;
        steps.readRecord = [] { return CardFlowRecord{true, false}; };
        steps.buildAndWrite = [&](const Tiniinfo&) { built = true; return 0; };
        host.scripted.answer(answer);
        const CardFlowOutcome out = runCardFlow(host, userCardTexts(), steps);
        const MessageRequest& question = host.scripted.shown().front();
        EXPECT_EQ(question.text, QStringLiteral("此信息已注销，是否继续发卡?"));
        EXPECT_EQ(question.caption, QStringLiteral("提示"));
        EXPECT_EQ(question.buttons, unsigned(mbYesNo));
        EXPECT_EQ(built, answer == mrYes) << answer;
        EXPECT_EQ(out.end, answer == mrYes ? CardFlowEnd::Finished : CardFlowEnd::Declined);
        EXPECT_EQ(host.progress, 0);
    }
}

TEST(CardFlowShape, FailureInsideAStepEndsTheFlow)
{
    TempDatabase db;
    RecordingHost host;
    bool recorded = false;
    CardFlowSteps steps;
    steps.buildAndWrite = [&](const Tiniinfo&) -> int {
        host.setProgress(60);
        throw ConvertError(QStringLiteral("bad"));
    };
    steps.addRecord = [&] { recorded = true; };
    EXPECT_THROW(runCardFlow(host, userCardTexts(), steps), ConvertError);
    EXPECT_TRUE(host.scripted.shown().isEmpty());
    EXPECT_FALSE(recorded);
    EXPECT_EQ(host.progress, 0);
}

// A wrong setting in the settings row or the local settings: every flow stops before its first
// step, whatever its steps would have done.
TEST(CardFlowShape, WrongSettingsStopTheFlowBeforeAnyStep)
{
    TempDatabase db;
    struct Case {
        const char* column; // of table config, or a local settings key
        const char* value;
    };
    const Case cases[] = {
        {"sSec", "a"}, {"eSec", "0"}, {"sSec", "2147483643"}, {"eSec", "16"}, {"ComPort", "COM"},
        {"xqno", "65536"}, {"cardkeys/mask", "12345"}, {"cardkeys/shift", "8"}, {"cardcheck/countAddend", "0x100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const QString key = QString::fromUtf8(c.column), value = QString::fromUtf8(c.value);
        const bool local = key.contains(u'/');
        QString previous;
        if (local) {
            LocalConfig::setValue(key, value);
        } else {
            DM4->SyssetADO.editFirst([&](Record& row) {
                previous = row.value(key);
                row.setValue(key, value);
            });
        }
        RecordingHost host;
        bool stepRan = false;
        CardFlowSteps steps;
        steps.readRecord = [&] { stepRan = true; return CardFlowRecord{}; };
        steps.buildAndWrite = [&](const Tiniinfo&) { stepRan = true; return 0; };
        EXPECT_THROW(runCardFlow(host, userCardTexts(), steps), ConvertError);
        EXPECT_FALSE(stepRan);
        EXPECT_TRUE(host.scripted.shown().isEmpty());
        if (local)
            LocalConfig::setValue(key, QString());
        else
            DM4->SyssetADO.editFirst([&](Record& row) { row.setValue(key, previous); });
    }
}

// The owner card flow with a reader on a pseudo-terminal behind COM1.
class UserCardFlowTest : public testing::Test {
protected:
    UserCardFlowTest()
    {
        mapCom1(sim.path());
        sim.insertCard(SimCard{});
        addElevator(QStringLiteral("A"), QStringLiteral("3"));
        addOwner({{"卡号", "8"}, {"kzqname1", "A"}, {"lc1", floorText({0})}});
    }

    int records() const { return DM4->RecordADO.recordCount(); }

    TempDatabase db;
    CardReaderSim sim;
    RecordedSleeps sleeps;
    RecordingHost host;
};

TEST_F(UserCardFlowTest, SuccessWritesRecordsAndAddsTheListRow)
{
    const CardFlowOutcome out = MakeUserCard(host, QStringLiteral("8"));
    EXPECT_EQ(out.result, crOk);
    EXPECT_EQ(host.scripted.texts(), QStringList{"制作成功！"});
    EXPECT_EQ(host.progressAtBox, std::vector<int>{100});
    EXPECT_EQ(host.progress, 0);
    EXPECT_EQ(records(), 1);
    ASSERT_EQ(host.listRows.size(), 1u);
    EXPECT_EQ(host.listRows[0][2], QStringLiteral("8"));
    EXPECT_EQ(storageRows(), 1);
    EXPECT_EQ(sim.blocksWritten().size(), 15u);
    EXPECT_TRUE(eventually([&] { return sim.beeps() == 1; })); // the beep needs no reply: it may still be on the line
}

TEST_F(UserCardFlowTest, ReaderFailuresGiveTheirMessagesAndNoRecord)
{
    sim.removeCard();
    MakeUserCard(host, QStringLiteral("8"));
    CardReaderSim::Faults f;
    f.failingBlock = 9;
    sim.insertCard(SimCard{});
    sim.setFaults(f);
    MakeUserCard(host, QStringLiteral("8"));
    mapCom1(QStringLiteral("/dev/vantrel-no-such-port"));
    MakeUserCard(host, QStringLiteral("8"));
    EXPECT_EQ(host.scripted.texts(), (QStringList{"未检测到有效IC卡！", "信息写入失败！", "未检测到读写器！"}));
    EXPECT_EQ(records(), 0);
    EXPECT_TRUE(host.listRows.empty());
    EXPECT_EQ(host.progress, 0);
}

TEST_F(UserCardFlowTest, NoCardAtBuildTimeWritesNothing)
{
    sim.removeCard();
    EXPECT_EQ(MakeUserCard(host, QStringLiteral("8")).result, crNoCard);
    EXPECT_TRUE(sim.blocksWritten().empty());
    EXPECT_EQ(storageRows(), 0);
}

TEST_F(UserCardFlowTest, WrongSettingLeavesNoStorageRowAndNoTraffic)
{
    // An empty range used to ask the reader for the serial and store the card's address before
    // the writer refused it.
    DM4->SyssetADO.editFirst([](Record& row) { row.setValue(u"eSec", QStringLiteral("0")); });
    EXPECT_THROW(MakeUserCard(host, QStringLiteral("8")), ConvertError);
    EXPECT_EQ(storageRows(), 0);
    EXPECT_EQ(records(), 0);
    EXPECT_TRUE(sim.received().empty());
    EXPECT_TRUE(sleeps.sleeps().empty());
}

TEST_F(UserCardFlowTest, ZeroByteLineNeverMakesACard)
{
    // A line in break reads as zeros: serial 00 00 00 00 and "done" everywhere, unless zeros are
    // taken for what they are.
    CardReaderSim::Faults f;
    f.zeroStream = true;
    sim.setFaults(f);
    LocalConfig::setValue(QStringLiteral("reader/pollMs"), 2);
    EXPECT_EQ(MakeUserCard(host, QStringLiteral("8")).result, crNoCard);
    EXPECT_EQ(host.scripted.texts(), QStringList{"未检测到有效IC卡！"});
    EXPECT_EQ(storageRows(), 0);
    EXPECT_EQ(records(), 0);
    EXPECT_TRUE(sim.blocksWritten().empty());
}

TEST_F(UserCardFlowTest, UnknownNumberShowsTheEmptyNumberMessage)
{
    const CardFlowOutcome out = MakeUserCard(host, QStringLiteral("9"));
    EXPECT_EQ(out.end, CardFlowEnd::EmptyNumber);
    ASSERT_EQ(host.scripted.shown().size(), 1);
    EXPECT_EQ(host.scripted.last().text, QStringLiteral("用户信息出现异常！错误:卡号为空值"));
    EXPECT_EQ(host.scripted.last().caption, QStringLiteral("制卡提示"));
    EXPECT_TRUE(sim.received().empty());
    EXPECT_EQ(host.progress, 0);
}

TEST_F(UserCardFlowTest, CancelledOwnerConfirmedIsRecordedCancelled)
{
    addOwner({{"卡号", "9"}, {"注销", "0"}, {"kzqname1", "A"}, {"lc1", floorText({0})}});
    host.scripted.answer(mrNo);
    MakeUserCard(host, QStringLiteral("9"));
    EXPECT_TRUE(sim.received().empty());
    EXPECT_EQ(storageRows(), 0);
    EXPECT_EQ(records(), 0);

    host.scripted.answer(mrYes);
    MakeUserCard(host, QStringLiteral("9"));
    EXPECT_EQ(host.scripted.texts().last(), QStringLiteral("制作成功！"));
    const auto row = DM4->RecordADO.findFirst();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(u"注销"), QStringLiteral("0"));
    EXPECT_EQ(host.listRows.back()[5], QStringLiteral("已注销"));
}

// Addresses stored by another program. Block 13 holds eight two-byte addresses side by side: a
// stored text of another length shifts or garbles the slots after it, a character that is not a
// hexadecimal digit becomes 00. Which row is the card's own is known only after its serial
// number is read, so every address of the owner's elevators is checked before the port opens.
TEST_F(UserCardFlowTest, StoredAddressesThatAreNotFourHexDigitsStopTheCardBeforeThePort)
{
    addElevator(QStringLiteral("B"), QStringLiteral("4"));
    addOwner({{"卡号", "9"},
              {"kzqname1", "A"},
              {"lc1", floorText({0})},
              {"kzqname2", "B"},
              {"lc2", floorText({1})}});
    const QString own = CardIdText(SimCard{}.serial);
    const struct {
        std::optional<QString> address;
        bool ownRow; // the card's own row, or another card's row of the same elevator
    } cases[] = {
        {QStringLiteral("0100AB"), true},
        {QStringLiteral("1"), true},
        {QString(""), true},
        {QStringLiteral("ZZ00"), true},
        {std::nullopt, true},
        {QStringLiteral(" 100"), true},
        {QStringLiteral("0x01"), true},
        {QStringLiteral("０１００"), true},
        {QStringLiteral("0100 "), true},
        {QStringLiteral("ZZ00"), false},
        {QStringLiteral(""), false},
    };
    for (const auto& c : cases) {
        const QString shown = c.address.value_or(QString());
        SCOPED_TRACE((shown + (c.ownRow ? " (own row)" : " (other card)")).toStdString());
        DM4->execute(QStringLiteral("DELETE FROM 用户发卡"));
        testrows::addStorageAddress(QStringLiteral("B"), own, QStringLiteral("0100"));
        testrows::addStorageAddress(QStringLiteral("A"), QStringLiteral("-5"), QStringLiteral("0100"));
        testrows::addStorageAddress(QStringLiteral("A"), c.ownRow ? own : QStringLiteral("77"), c.address);
        const QStringList before = testrows::storageRowTexts();
        expectRefused([&] { MakeUserCard(host, QStringLiteral("9")); },
                      QStringLiteral("电梯“A”的存储地址“%1”无效：须为4位十六进制数字").arg(shown));
        EXPECT_TRUE(sim.received().empty());
        EXPECT_TRUE(sleeps.sleeps().empty());
        EXPECT_EQ(testrows::storageRowTexts(), before);
        EXPECT_EQ(records(), 0);
        EXPECT_TRUE(host.scripted.shown().isEmpty());
        EXPECT_EQ(host.progress, 0);
    }
}

// Lower-case digits are the same two bytes: the card gets them, the row stays as it was. An
// address in an elevator the owner does not ride is none of this card's business.
TEST_F(UserCardFlowTest, LowerCaseStoredAddressGoesOnTheCardAsItsBytes)
{
    addElevator(QStringLiteral("C"), QStringLiteral("5"));
    testrows::addStorageAddress(QStringLiteral("A"), CardIdText(SimCard{}.serial), QStringLiteral("0a01"));
    testrows::addStorageAddress(QStringLiteral("C"), QStringLiteral("77"), QStringLiteral("ZZ"));
    const QStringList before = testrows::storageRowTexts();
    EXPECT_EQ(MakeUserCard(host, QStringLiteral("8")).result, crOk);
    EXPECT_EQ(testrows::storageRowTexts(), before);
    const auto card = sim.card();
    ASSERT_TRUE(card);
    const testblocks::Block addresses = card->blocks[size_t(testblocks::cardBlock(13))];
    EXPECT_EQ(addresses, testblocks::bytes(QStringLiteral("0A01") + QStringLiteral("FF").repeated(14)));
}

} // namespace
