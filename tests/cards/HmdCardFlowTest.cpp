// The blacklist card flows against the simulated reader: card bytes, owner flags, messages and
// the transaction around the flag updates.
#include "CardBlocks.h"
#include "CardsFixture.h"
#include "Conversions.h"
#include "HmdCardFlow.h"
#include "HmdCardImage.h"
#include "WyHmdCardFlow.h"

#include <QSqlQuery>

using namespace cardtest;

namespace {

// Each test gets its own temporary database. Each also gets a simulated reader mapped as COM1 with
// a blank card inserted, plus elevators A (control number 3) and B (4). The body runs after db and
// sim are built, so the elevators land in this test's database.
class HmdCardFlowTest : public testing::Test {
protected:
    HmdCardFlowTest()
    {
        mapCom1(sim.path());
        sim.insertCard(SimCard{});
        addElevator(QStringLiteral("A"), QStringLiteral("3"));
        addElevator(QStringLiteral("B"), QStringLiteral("4"));
    }

    // Adds an owner with a card number, a 注销 flag and elevator names in slots 1 and 2. An empty
    // slot2 means no second elevator.
    static void owner(const char* cardNo, const char* flag, const char* slot1, const char* slot2 = "")
    {
        addOwner({{"卡号", cardNo}, {"注销", flag}, {"kzqname1", slot1}, {"kzqname2", slot2}});
    }
    // Reads 注销 of the first owner with this card number. The result is dereferenced, so the owner
    // must exist.
    static QString flag(const char* cardNo)
    {
        return DM4->yuserADO.findFirst({{QStringLiteral("卡号"), QString::fromLatin1(cardNo)}})->value(u"注销");
    }
    // Wraps each card number as a list row whose second field is -1.
    static std::vector<CardListRow> rows(std::initializer_list<const char*> cardNos)
    {
        std::vector<CardListRow> out;
        for (const char* c : cardNos)
            out.push_back({QString::fromLatin1(c), -1});
        return out;
    }
    // Bytes 0-15 of image block k on the card (sectors 1 to 5).
    testblocks::Block cardBlock(int k) const { return sim.card()->blocks[size_t(testblocks::cardBlock(k))]; }

    TempDatabase db;
    CardReaderSim sim;
    RecordingHost host;
    // Elevator A with control number 3, the target of most flows below.
    const HmdElevator a{QStringLiteral("3"), QStringLiteral("A")};
};

// Flag "0" marks an owner blacklisted. Listing {5, 7} at A keeps 5 at 0, sets 7 to 0 and sets 6
// back to 1 because 6 rides A but is no longer listed. Owner 8 is left alone because it names only
// B.
TEST_F(HmdCardFlowTest, BlacklistingMakesTheElevatorsCancelledOwnersExactlyTheList)
{
    owner("5", "0", "B", "A"); // cancelled earlier at B, also rides A
    owner("6", "0", "A");      // cancelled at A, no longer listed
    owner("7", "1", "A");      // being blacklisted
    owner("8", "0", "B");      // cancelled at B only: untouched
    EXPECT_EQ(MakeHmdCard(host, &a, rows({"5", "7"})), crOk);

    EXPECT_EQ(host.scripted.texts(), QStringList{"黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"});
    EXPECT_EQ(host.scripted.last().caption, QStringLiteral("提示"));
    // Progress stood at 100 when the box appeared and is reset to 0 afterwards.
    EXPECT_EQ(host.progressAtBox, std::vector<int>{100});
    EXPECT_EQ(host.progress, 0);
    EXPECT_EQ(flag("5"), "0");
    EXPECT_EQ(flag("6"), "1");
    EXPECT_EQ(flag("7"), "0");
    EXPECT_EQ(flag("8"), "0");
    EXPECT_EQ(DM4->RecordADO.recordCount(), 0); // no card-issue record

    // Byte 5 is 0x03, the control number of elevator A. Bytes 6 onward are FF.
    const auto header = cardBlock(0);
    EXPECT_EQ((std::vector<int>(header.begin(), header.begin() + 15)),
              (std::vector<int>{0x01, 0x00, 0xFF, 0xA4, 0x06, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                0xFF}));
    // Each number takes two bytes, high byte first: 5 is 00 05 and 7 is 00 07. The following FF FF
    // marks the first empty place.
    const auto numbers = cardBlock(1);
    EXPECT_EQ((std::vector<int>(numbers.begin(), numbers.begin() + 6)),
              (std::vector<int>{0x00, 0x05, 0x00, 0x07, 0xFF, 0xFF}));
}

// No owner is yet blacklisted at A. Only the listed 7 changes, and the unlisted 9 keeps 1.
TEST_F(HmdCardFlowTest, TheFirstBlacklistingOfADatabase)
{
    owner("7", "1", "A");
    owner("9", "1", "A");
    EXPECT_EQ(MakeHmdCard(host, &a, rows({"7"})), crOk);
    EXPECT_EQ(flag("7"), "0");
    EXPECT_EQ(flag("9"), "1");
}

// Both failures happen before the flags are touched. A missing card gives crNoCard, and an
// unopenable port gives crPortError, each with its own message.
TEST_F(HmdCardFlowTest, AFailedWriteStoresNothing)
{
    owner("6", "0", "A");
    owner("7", "1", "A");
    sim.removeCard();
    EXPECT_EQ(MakeHmdCard(host, &a, rows({"7"})), crNoCard);
    mapCom1(QStringLiteral("/dev/vantrel-no-such-port"));
    EXPECT_EQ(MakeHmdCardRestore(host, &a, {}, rows({"6"})), crPortError);
    EXPECT_EQ(host.scripted.texts(), (QStringList{"没有检测到IC卡！", "计算机COM口未能打开！"}));
    EXPECT_EQ(flag("6"), "0");
    EXPECT_EQ(flag("7"), "1");
    EXPECT_EQ(host.progress, 0);
}

// A null elevator returns -1 after the prompt, before anything is sent to the reader.
TEST_F(HmdCardFlowTest, WithoutAnElevatorNothingIsWritten)
{
    owner("7", "1", "A");
    EXPECT_EQ(MakeHmdCard(host, nullptr, rows({"7"})), -1);
    EXPECT_EQ(MakeHmdCardRestore(host, nullptr, {}, rows({"7"})), -1);
    EXPECT_EQ(host.scripted.texts(), (QStringList{"请选择一部电梯", "请选择一部电梯"}));
    EXPECT_EQ(host.scripted.last().caption, QStringLiteral("提示"));
    EXPECT_TRUE(sim.received().empty());
    EXPECT_EQ(flag("7"), "1");
}

// A card number "x7" or a control number "3a" throws ConvertError with no reader traffic and no
// message box.
TEST_F(HmdCardFlowTest, ANumberThatIsNotACardNumberStopsBeforeThePortOpens)
{
    owner("6", "0", "A");
    EXPECT_THROW(MakeHmdCard(host, &a, rows({"6", "x7"})), ConvertError);
    const HmdElevator bad{QStringLiteral("3a"), QStringLiteral("A")};
    EXPECT_THROW(MakeHmdCardRestore(host, &bad, {}, rows({"6"})), ConvertError);
    EXPECT_TRUE(sim.received().empty());
    EXPECT_TRUE(host.scripted.shown().isEmpty());
    EXPECT_EQ(flag("6"), "0");
}

// An empty blacklist with every owner whitelisted sets all flags to 1. Blocks 1 to 11 are written
// as sixteen zero bytes each.
TEST_F(HmdCardFlowTest, WhitelistingEveryoneWritesAnEmptyCard)
{
    owner("5", "0", "A");
    owner("6", "0", "A", "B");
    owner("7", "1", "A");
    EXPECT_EQ(MakeHmdCardRestore(host, &a, {}, rows({"7", "5", "6"})), crOk);
    EXPECT_EQ(host.scripted.texts(), QStringList{"黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"});
    for (const char* c : {"5", "6", "7"})
        EXPECT_EQ(flag(c), "1") << c;
    for (int k = 1; k <= 11; ++k)
        EXPECT_EQ(cardBlock(k), (std::array<std::uint8_t, 16>{})) << k;
}

TEST_F(HmdCardFlowTest, AFailingUpdateChangesNoFlag)
{
    owner("5", "0", "A");
    owner("6", "1", "A");
    owner("7", "1", "A");
    // The trigger aborts any update of owner 7's row, so the flow fails partway through its flag
    // updates.
    QSqlQuery(QSqlDatabase::database(db.dm().connectionName()))
        .exec(QStringLiteral("CREATE TRIGGER refuse7 BEFORE UPDATE ON UserIcinfo WHEN old.\"卡号\" = '7' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Blacklisting 6 and 7 releases 5 first, then fails on 7: 5 and 6 keep their flags.
    EXPECT_THROW(MakeHmdCard(host, &a, rows({"6", "7"})), DataError);
    EXPECT_EQ(flag("5"), "0");
    EXPECT_EQ(flag("6"), "1");
    // Whitelisting 5 and 7 (7 cancelled meanwhile by another program).
    QSqlQuery(QSqlDatabase::database(db.dm().connectionName())).exec("DROP TRIGGER refuse7");
    // The trigger is dropped so owner 7 can be set to 0 directly, as another program would. The
    // trigger is then recreated.
    QSqlQuery(QSqlDatabase::database(db.dm().connectionName())).exec("UPDATE UserIcinfo SET \"注销\"='0' WHERE \"卡号\"='7'");
    QSqlQuery(QSqlDatabase::database(db.dm().connectionName()))
        .exec(QStringLiteral("CREATE TRIGGER refuse7 BEFORE UPDATE ON UserIcinfo WHEN old.\"卡号\" = '7' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Whitelisting 5 and 7 fails on 7, so 5 keeps its blacklisted flag 0.
    EXPECT_THROW(MakeHmdCardRestore(host, &a, {}, rows({"5", "7"})), DataError);
    EXPECT_EQ(flag("5"), "0");
}

TEST_F(HmdCardFlowTest, AnElevatorWithoutANameHasNoOwners)
{
    owner("5", "0", "");
    owner("6", "1", "");
    const HmdElevator unnamed{QStringLiteral("9"), QString()};
    // An empty elevator name loads no owners, so owners with empty slots are not matched to the
    // unnamed elevator.
    EXPECT_TRUE(LoadElevatorOwners(QString()).valid.rows.empty());
    EXPECT_TRUE(LoadElevatorOwners(QString()).blacklisted.rows.empty());
    EXPECT_EQ(MakeHmdCard(host, &unnamed, rows({"6"})), crOk);
    EXPECT_EQ(flag("5"), "0"); // not released: it names no elevator
    EXPECT_EQ(flag("6"), "0");
}

// Every owner flag and property-card state, to see that a refused card stores nothing.
QString storedFlags()
{
    QString out;
    DM4->yuserADO.forEachRaw({}, {QStringLiteral("卡号"), QStringLiteral("注销")},
                             [&](const QByteArrayView* c, int) {
                                 out += QString::fromUtf8(c[0]) + u'=' + QString::fromUtf8(c[1]) + u' ';
                             });
    DM4->wuyeADO.forEachRaw({}, {QStringLiteral("卡号"), QStringLiteral("注销状态")},
                            [&](const QByteArrayView* c, int) {
                                out += QString::fromUtf8(c[0]) + u'=' + QString::fromUtf8(c[1]) + u' ';
                            });
    return out;
}

// For example, numbered(1001, 3) gives rows 1001, 1002 and 1003.
std::vector<CardListRow> numbered(int first, int count)
{
    std::vector<CardListRow> out;
    for (int i = 0; i < count; ++i)
        out.push_back({QString::number(first + i), -1});
    return out;
}

// The configured sector range bounds what every blacklist card carries: a longer list is refused
// before the port opens and nothing is stored; a list that fits is written and stored.
TEST_F(HmdCardFlowTest, AListLongerThanTheSectorRangeCarriesIsRefused)
{
    // Limits follow three numbers per sector: 16, 40 and 64 on one to three sectors. So on sectors
    // 1-3, 64 fits and 65 is refused. StaffCpu loses one sector to its header: 40 fits on 3
    // sectors, and even an empty list is refused on 1.
    enum Path { Blacklist, Whitelist, Staff, StaffCpu };
    const struct {
        Path path;
        const char* eSec; // sectors 1 .. eSec
        int listed;       // numbers the card would carry
        bool refused;
    } cases[] = {
        {Blacklist, "3", 65, true},  {Blacklist, "3", 64, false}, {Blacklist, "2", 41, true},
        {Blacklist, "2", 40, false}, {Blacklist, "5", 89, true},  {Whitelist, "3", 65, true},
        {Whitelist, "5", 89, true},  {Whitelist, "3", 64, false}, {Staff, "3", 65, true},
        {Staff, "3", 64, false},     {Staff, "1", 17, true},      {StaffCpu, "3", 41, true},
        {StaffCpu, "3", 40, false},  {StaffCpu, "4", 65, true},   {StaffCpu, "4", 64, false},
        {StaffCpu, "1", 0, true},    {StaffCpu, "2", 16, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " on sectors 1-" << c.eSec << " with " << c.listed);
        // Each case starts from empty tables, a fresh card, and cleared logs and messages, so its
        // checks see only that case.
        QSqlQuery(QSqlDatabase::database(db.dm().connectionName())).exec("DELETE FROM UserIcinfo");
        QSqlQuery(QSqlDatabase::database(db.dm().connectionName())).exec("DELETE FROM wuyecard");
        DM4->SyssetADO.editFirst([&](Record& r) { r.setValue(u"eSec", QString::fromLatin1(c.eSec)); });
        SimCard card;
        card.cpu = c.path == StaffCpu;
        sim.insertCard(card);
        sim.clearLog();
        sim.clearReceived();
        host.scripted.clear();

        const auto listed = numbered(1001, c.listed);
        for (const CardListRow& row : listed) {
            if (c.path == Staff || c.path == StaffCpu) {
                Record r = DM4->wuyeADO.newRecord();
                r.setValue(u"卡号", row.cardNo);
                r.setValue(u"注销状态", QStringLiteral("0"));
                DM4->wuyeADO.append(r);
            } else {
                owner(row.cardNo.toLatin1().constData(), c.path == Blacklist ? "1" : "0", "A");
            }
        }
        // Owner 7 is added in every case but is listed only by the whitelist flow.
        owner("7", "0", "A"); // the owner being whitelisted
        const QString before = storedFlags();

        int result = -1;
        if (c.path == Blacklist)
            result = MakeHmdCard(host, &a, listed);
        else if (c.path == Whitelist)
            result = MakeHmdCardRestore(host, &a, listed, rows({"7"}));
        else
            result = MakeWyHmdCard(host, c.path == StaffCpu, listed, {});

        if (c.refused) {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(host.scripted.texts(), QStringList{"黑名单数量超出上限!"});
            EXPECT_EQ(host.scripted.last().caption, "提示");
            EXPECT_TRUE(sim.received().empty());
            EXPECT_EQ(storedFlags(), before);
        } else {
            EXPECT_EQ(result, crOk);
            EXPECT_EQ(host.scripted.shown().size(), 1);
            EXPECT_NE(storedFlags(), before);
            // A CPU card gets one record per sector, and the others get three blocks per sector.
            // For example, eSec 3 gives 9 blocks.
            if (c.path == StaffCpu)
                EXPECT_EQ(int(sim.recordsWritten().size()), QString::fromLatin1(c.eSec).toInt());
            else
                EXPECT_EQ(int(sim.blocksWritten().size()), 3 * QString::fromLatin1(c.eSec).toInt());
        }
        // No flow here writes a card-issue record.
        EXPECT_EQ(DM4->RecordADO.recordCount(), 0);
    }
}

// Every blacklist flow refuses a number outside 0-65534 (a row written elsewhere) before the port
// opens, with one text that names the range it takes.
TEST_F(HmdCardFlowTest, NumbersOutsideTheRangeAreRefusedBeforeThePortOpens)
{
    owner("6", "0", "A");
    using Flow = std::function<void(const char*)>;
    // Each flow puts the bad number in a different list. The results are ignored because
    // expectRefused checks the thrown refusal itself.
    const std::pair<const char*, Flow> flows[] = {
        {"加入黑名单", [&](const char* n) { MakeHmdCard(host, &a, rows({n, "6"})); }},
        {"加入白名单", [&](const char* n) { MakeHmdCardRestore(host, &a, rows({n}), rows({"6"})); }},
        {"staff", [&](const char* n) { MakeWyHmdCard(host, false, rows({n}), {}); }},
        {"staff CPU", [&](const char* n) { MakeWyHmdCard(host, true, rows({n}), {}); }},
    };
    for (const char* number : {"65535", "65536", "-1", "abc", ""}) {
        // The bad number is also stored as a non-blacklisted owner, so its unchanged flag shows
        // that nothing was stored.
        owner(number, "1", "A");
        for (const auto& entry : flows) {
            const char* const name = entry.first;
            const Flow& flow = entry.second;
            SCOPED_TRACE(std::string(name) + " / " + number);
            // Each flow must be refused with the text blacklistRangeRefusal gives for that number.
            expectRefused([&] { flow(number); }, blacklistRangeRefusal(QString::fromLatin1(number)));
            EXPECT_EQ(flag(number), "1");
        }
    }
    EXPECT_TRUE(sim.received().empty());
    EXPECT_TRUE(host.scripted.shown().isEmpty()); // no success box
    EXPECT_EQ(flag("6"), "0");
    EXPECT_EQ(host.progress, 0);
}

} // namespace
