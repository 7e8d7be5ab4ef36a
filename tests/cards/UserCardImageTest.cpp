// The owner card image against worked examples: blocks, check bytes, storage addresses, and the
// builder's refusals.
#include "CardsFixture.h"
#include "Conversions.h"
#include "HexConvert.h"
#include "UserCardImage.h"

#include <functional>

using namespace cardtest;

namespace {

// Each helper returns two hex characters per byte, so ff(4) is eight F characters; the expected
// block texts are built from these runs.
QString ff(int bytes) { return QStringLiteral("FF").repeated(bytes); }
QString zero(int bytes) { return QStringLiteral("00").repeated(bytes); }

// Community 1 on COM1 with sectors 1 to 5; every build in this file starts from these settings
// unless a case changes them, and the reader tests map COM1 to the simulator.
Tiniinfo settings()
{
    Tiniinfo s;
    s.xiaoquno = QStringLiteral("1");
    s.ComPort = QStringLiteral("COM1");
    s.sSec = QStringLiteral("1");
    s.eSec = QStringLiteral("5");
    return s;
}

// Owner 258 in elevator A (controller 1) on floors 1层 and 10层, no limits.
Tuserinfo plainOwner()
{
    // The cases below set sftype to 10 for a ride count, 01 for an expiry date and 11 for both; 00
    // with sdflag 0 leaves every limit off, which the card shows as FB bytes.
    Tuserinfo u;
    u.CardNo = QStringLiteral("258");
    u.zhuxiao = QStringLiteral("1");
    u.sftype = QStringLiteral("00");
    u.sdflag = QStringLiteral("0");
    u.cweek = QStringLiteral("0000000");
    u.Ucname[0] = QStringLiteral("A");
    // Positions 0 and 9 give block 4 its leading 0102: bit 0 of the first byte, then bit 1 of the
    // second, since 9 = 8 + 1.
    u.Ufloor[0] = floorText({0, 9});
    return u;
}

class UserCardImageTest : public testing::Test {
protected:
    // A carries controller 1, B carries 300, which is written as 300 - 256 = 44 = 2C, and NoNumber
    // has no number, so a slot naming it gets FF in block 0.
    void SetUp() override
    {
        addElevator(QStringLiteral("A"), QStringLiteral("1"));
        addElevator(QStringLiteral("B"), QStringLiteral("300")); // written modulo 256
        addElevator(QStringLiteral("NoNumber"), QString());
    }

    // Uses the default check constants and drops the returned slot controllers, which only the
    // storage block tests need.
    TCinfo build(const Tuserinfo& u)
    {
        TCinfo image;
        BuildUserCardTexts(settings(), u, image, CardCheckConstants::defaults());
        return image;
    }

    TempDatabase db;
};

// name becomes the test name, change edits a fresh plainOwner, block indexes image.cinfo, and text
// is that block's whole expected hex.
struct BlockCase {
    const char* name;
    std::function<void(Tuserinfo&)> change;
    int block;
    QString text;
};

// With the default constants: count 01 2C gives ((1 + 0xC + 0x37) * 3) & 0xFF = CC; the date
// pair of FB FB FB is 32 37, of 7 March 2025 (07 03 19) 2C F5.
const QString NoLimitBlock3 = QStringLiteral("FBFBFB") + zero(5) + ff(4) + ff(2) + QStringLiteral("3237");

// In the last block 0 case, slot 1 (A) gives 01, slot 2 (Nowhere) and slot 3 (NoNumber) give FF,
// and slot 4 (B) gives 2C. In block 3, 0011111 reads as 1F, and the window is minute then hour for
// start and end: 1E 08 is 8:30 and 05 11 is 17:05. The PIN takes one byte per digit, and floor
// position 2 is 04.
const BlockCase blockCases[] = {
    {"header, controller numbers and no count check", [](Tuserinfo&) {}, 0,
     QStringLiteral("0001010202") + QStringLiteral("01") + ff(7) + ff(2)},
    {"count without limit", [](Tuserinfo&) {}, 1, QStringLiteral("FBFB") + ff(14)},
    {"count block repeated", [](Tuserinfo&) {}, 2, QStringLiteral("FBFB") + ff(14)},
    {"count 300", [](Tuserinfo& u) { u.sftype = "10"; u.cishu = "300"; }, 1, QStringLiteral("012C") + ff(14)},
    {"count 65535 fits", [](Tuserinfo& u) { u.sftype = "10"; u.cishu = "65535"; }, 1, QStringLiteral("FFFF") + ff(14)},
    {"count check byte", [](Tuserinfo& u) { u.sftype = "11"; u.cishu = "300"; u.Edate = "2025/03/07"; }, 0,
     QStringLiteral("0001010202") + QStringLiteral("01") + ff(7) + ff(2) + QStringLiteral("CC")},
    {"no limits in block 3", [](Tuserinfo&) {}, 3, NoLimitBlock3},
    {"expiry date", [](Tuserinfo& u) { u.sftype = "01"; u.Edate = "2025/03/07"; }, 3,
     QStringLiteral("070319") + zero(5) + ff(4) + ff(2) + QStringLiteral("2CF5")},
    {"weekday and time window",
     [](Tuserinfo& u) { u.sdflag = "1"; u.cweek = "0011111"; u.Stime = "08:30:00"; u.Etime = "17:05:00"; }, 3,
     QStringLiteral("FBFBFB") + QStringLiteral("1F1E080511") + ff(4) + ff(2) + QStringLiteral("3237")},
    {"ride PIN", [](Tuserinfo& u) { u.Userpass = "1234"; }, 3,
     QStringLiteral("FBFBFB") + zero(5) + QStringLiteral("01020304") + ff(2) + QStringLiteral("3237")},
    {"floors of slot 1", [](Tuserinfo&) {}, 4, QStringLiteral("0102") + zero(8) + ff(6)},
    {"empty slot", [](Tuserinfo&) {}, 5, zero(10) + ff(6)},
    {"unknown elevator keeps its floors",
     [](Tuserinfo& u) { u.Ucname[1] = "Nowhere"; u.Ufloor[1] = floorText({2}); }, 5,
     QStringLiteral("04") + zero(9) + ff(6)},
    {"unknown elevator and empty number give FF",
     [](Tuserinfo& u) { u.Ucname[1] = "Nowhere"; u.Ucname[2] = "NoNumber"; u.Ucname[3] = "B"; }, 0,
     QStringLiteral("0001010202") + QStringLiteral("01FFFF2C") + ff(4) + ff(2)},
    {"counter template", [](Tuserinfo&) {}, 12, QStringLiteral("0000") + ff(8)},
};

class UserCardBlockTest : public UserCardImageTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(UserCardBlockTest, Block)
{
    // Every case starts from the same owner, so the expected text differs from the plain image
    // only where change touches it.
    Tuserinfo u = plainOwner();
    GetParam().change(u);
    const TCinfo image = build(u);
    EXPECT_EQ(image.cinfo[size_t(GetParam().block)].toStdString(), GetParam().text.toStdString());
    // The builder never fills the writer's block, nor the storage block without a serial.
    EXPECT_TRUE(image.cinfo[13].isEmpty());
    EXPECT_TRUE(image.cinfo[14].isEmpty());
}

// Test names may hold only letters, digits and underscores, so "count 65535 fits" becomes
// count_65535_fits; the cast keeps isalnum from receiving a negative char.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, UserCardBlockTest, testing::ValuesIn(blockCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

TEST_F(UserCardImageTest, CheckBytesFollowTheConfiguredConstants)
{
    // The addend is given in hex here, to show that load accepts 0x values.
    LocalConfig::setValue(QStringLiteral("cardcheck/countAddend"), QStringLiteral("0x10"));
    LocalConfig::setValue(QStringLiteral("cardcheck/countFactor"), 1);
    LocalConfig::setValue(QStringLiteral("cardcheck/dateAddend"), 0);
    LocalConfig::setValue(QStringLiteral("cardcheck/dateFactor"), 1);
    LocalConfig::setValue(QStringLiteral("cardcheck/dateMask"), QStringLiteral("0x0F"));
    LocalConfig::setValue(QStringLiteral("cardcheck/dateMaskFactor"), 2);
    const CardCheckConstants c = CardCheckConstants::load();
    // With factor 1 the check is just the sum 1 + 12 + 16 = 29 = 1Dh, matching the default formula
    // with 37h replaced by 10h and 3 by 1.
    EXPECT_EQ(CountCheckByte(0x01, 0x2C, c), 0x01 + 0x0C + 0x10);
    // 7 + 3 + 25 = 35 = 23h; (7 + 3 + 9) * 2 = 38 = 26h.
    EXPECT_EQ(CardDateCheck(7, 3, 25, c), std::make_pair(std::uint8_t(0x23), std::uint8_t(0x26)));

    // Decimal even with a leading zero (never octal), or 0x hexadecimal; nothing else.
    LocalConfig::setValue(QStringLiteral("cardcheck/countAddend"), QStringLiteral("010"));
    LocalConfig::setValue(QStringLiteral("cardcheck/dateFactor"), QStringLiteral("09"));
    // Spaces are trimmed and an upper-case X is accepted, so 1F gives 31.
    LocalConfig::setValue(QStringLiteral("cardcheck/dateMask"), QStringLiteral(" 0X1f "));
    const CardCheckConstants d = CardCheckConstants::load();
    EXPECT_EQ(d.countAddend, 10);
    EXPECT_EQ(d.dateFactor, 9);
    EXPECT_EQ(d.dateMask, 31);
    // 9 is a well-formed decimal yet still refused for countShift, so that key is range-checked as
    // well as parsed; the others fail on syntax or sign.
    for (const char* bad : {"9", "two", "-1", "0x", "1,2", "0b1", "7.0"}) {
        LocalConfig::setValue(QStringLiteral("cardcheck/countShift"), QString::fromUtf8(bad));
        EXPECT_THROW(CardCheckConstants::load(), ConvertError) << bad;
    }
    // An empty value falls back to the default instead of failing.
    LocalConfig::setValue(QStringLiteral("cardcheck/countShift"), QString());
    EXPECT_EQ(CardCheckConstants::load().countShift, CardCheckConstants::DefaultCountShift);
}

TEST_F(UserCardImageTest, TextsThatDoNotConvertOrDoNotFitStopTheBuild)
{
    const std::function<void(Tuserinfo&)> faults[] = {
        [](Tuserinfo& u) { u.sftype = "10"; u.cishu = ""; },
        [](Tuserinfo& u) { u.sftype = "10"; u.cishu = "3x"; },
        [](Tuserinfo& u) { u.sftype = "10"; u.cishu = "65536"; }, // would be 0: no rides left
        [](Tuserinfo& u) { u.sftype = "11"; u.cishu = "-1"; u.Edate = "2025/03/07"; },
        [](Tuserinfo& u) { u.CardNo = "70000"; }, // would be owner 4464
        [](Tuserinfo& u) { u.CardNo = "-1"; },
        [](Tuserinfo& u) { u.sftype = "01"; u.Edate = "07.03.2025"; },
        [](Tuserinfo& u) { u.sdflag = "1"; u.cweek = "1111111"; u.Stime = "8h"; u.Etime = "17:00:00"; },
        [](Tuserinfo& u) { u.Userpass = "12"; },
        [](Tuserinfo& u) { u.Userpass = "12a4"; },
        [](Tuserinfo& u) { u.CardNo = "12a"; },
        [](Tuserinfo& u) { u.Ucname[0] = "Bad"; },
        // A controller number keeps its low byte above 255, but never becomes FF, the free-slot
        // mark: the owner could ride nowhere.
        [](Tuserinfo& u) { u.Ucname[1] = "Negative"; },
        [](Tuserinfo& u) { u.Ucname[7] = "FreeMark"; },
        [](Tuserinfo& u) { u.Ucname[2] = "FreeMarkAbove"; },
    };
    // x1 is no number, -1 is negative, 255 is FF itself, and 511 = 1FFh, whose low byte is FF.
    addElevator(QStringLiteral("Bad"), QStringLiteral("x1"));
    addElevator(QStringLiteral("Negative"), QStringLiteral("-1"));
    addElevator(QStringLiteral("FreeMark"), QStringLiteral("255"));
    addElevator(QStringLiteral("FreeMarkAbove"), QStringLiteral("511"));
    // Each fault is applied to a fresh owner; the streamed index names the case that did not
    // throw.
    for (size_t i = 0; i < std::size(faults); ++i) {
        Tuserinfo u = plainOwner();
        faults[i](u);
        TCinfo image;
        EXPECT_THROW(BuildUserCardTexts(settings(), u, image, CardCheckConstants::defaults()), ConvertError)
            << "case " << i;
    }
    // The community number must fit two bytes, so 65536 fails.
    Tiniinfo community = settings();
    community.xiaoquno = QStringLiteral("65536");
    TCinfo image;
    EXPECT_THROW(BuildUserCardTexts(community, plainOwner(), image, CardCheckConstants::defaults()), ConvertError);
}

TEST_F(UserCardImageTest, LimitsThatDoNotApplyAreNotConverted)
{
    // With sftype 00 and sdflag 0 none of these texts is read, so values that could never convert
    // still build.
    Tuserinfo u = plainOwner();
    u.cishu = "many";
    u.Edate = "soon";
    u.Stime = "later";
    EXPECT_NO_THROW(build(u));
}

TEST(CardIdText, SerialReadAsSignedNumberFirstByteMostSignificant)
{
    // 11223344h is 287454020; 80000001h read as signed 32 bits is -2147483647, and FFFFFFFFh is
    // -1.
    EXPECT_EQ(CardIdText({0x11, 0x22, 0x33, 0x44}), QStringLiteral("287454020"));
    EXPECT_EQ(CardIdText({0x80, 0x00, 0x00, 0x01}), QStringLiteral("-2147483647"));
    EXPECT_EQ(CardIdText({0xFF, 0xFF, 0xFF, 0xFF}), QStringLiteral("-1"));
}

TEST_F(UserCardImageTest, StorageAddressesCountTheCardsOfEachElevator)
{
    const QString a = QStringLiteral("A");
    // Addresses are written low byte first: the first card of A gets 01 00, that is 1.
    EXPECT_EQ(StorageAddress(a, QStringLiteral("100")), QStringLiteral("0100"));
    // Asking again for a card that already has a row returns its address and adds no row.
    EXPECT_EQ(StorageAddress(a, QStringLiteral("100")), QStringLiteral("0100")); // same card, same address
    EXPECT_EQ(storageRows(), 1);
    EXPECT_EQ(StorageAddress(a, QStringLiteral("-200")), QStringLiteral("0200"));
    // Each elevator counts on its own, so the same card is B's first.
    EXPECT_EQ(StorageAddress(QStringLiteral("B"), QStringLiteral("-200")), QStringLiteral("0100"));

    const auto row = DM4->ICcardADO.findFirst({{QStringLiteral("卡ID"), QStringLiteral("-200")}});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(u"控制器号"), a);
    EXPECT_EQ(row->value(u"存储地址"), QStringLiteral("0200"));

    // The 256th card of an elevator: low byte 00, high byte 01.
    DM4->transaction([&] {
        for (int n = 3; n <= 255; ++n)
            StorageAddress(a, QString::number(1000 + n));
    });
    EXPECT_EQ(StorageAddress(a, QStringLiteral("5000")), QStringLiteral("0001"));

    // A stored address comes back in the case the builder writes, and one no card could carry
    // is refused.
    testrows::addStorageAddress(QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("0a0b"));
    testrows::addStorageAddress(QStringLiteral("C"), QStringLiteral("2"), QStringLiteral("0A0B0C"));
    EXPECT_EQ(StorageAddress(QStringLiteral("C"), QStringLiteral("1")), QStringLiteral("0A0B"));
    EXPECT_THROW(StorageAddress(QStringLiteral("C"), QStringLiteral("2")), ConvertError);
}

TEST_F(UserCardImageTest, StorageBlockGivesSlotsWithoutControllerFFFF)
{
    Tuserinfo u = plainOwner();
    u.Ucname[1] = QStringLiteral("Nowhere");
    u.Ucname[2] = QStringLiteral("A"); // a second slot naming A sees the row the first just added
    u.Ucname[4] = QStringLiteral("B");
    // B already holds card 9 at 0100, so card 77 becomes B's second card, 0200.
    StorageAddress(QStringLiteral("B"), QStringLiteral("9"));
    TCinfo image;
    const SlotControllers controllers = BuildUserCardTexts(settings(), u, image, CardCheckConstants::defaults());
    // Eight slots of two bytes: A, Nowhere (FFFF), A again, empty slot 4, B, then three empty
    // slots.
    EXPECT_EQ(BuildStorageBlock(u, controllers, QStringLiteral("77")),
              QStringLiteral("0100") + ff(2) + QStringLiteral("0100") + ff(2) + QStringLiteral("0200") + ff(6));
    // Both slots naming A share one row, so card 77 has one row for A and one for B.
    EXPECT_EQ(DM4->ICcardADO.recordCount({{QStringLiteral("卡ID"), QStringLiteral("77")}}), 2);
}

// The builder against a reader on a pseudo-terminal.
class UserCardReaderTest : public UserCardImageTest {
protected:
    // COM1 is mapped to the simulator's pseudo-terminal before any test body opens the port.
    UserCardReaderTest() { mapCom1(sim.path()); }
    CardReaderSim sim;
    // Records each requested pause, so the tests can check the serial settle wait without the wait
    // itself.
    RecordedSleeps sleeps;
    NullOperationView view;
};

TEST_F(UserCardReaderTest, AskedSerialFillsTheStorageBlock)
{
    SimCard card;
    card.serial = {0x80, 0x01, 0x02, 0x03};
    sim.insertCard(card);
    TCinfo image;
    // MakeUserCardData reads the serial, allocates the storage address and fills block 13, writing
    // no block to the card.
    EXPECT_EQ(MakeUserCardData(settings(), plainOwner(), image, view), crOk);
    EXPECT_EQ(sleeps.sleeps(), std::vector<int>{SerialSettleMs});
    EXPECT_EQ(image.cinfo[13], QStringLiteral("0100") + ff(14));
    const auto row = DM4->ICcardADO.findFirst();
    ASSERT_TRUE(row);
    // 80010203h as signed 32 bits is -2147417597, the ID stored with the row.
    EXPECT_EQ(row->value(u"卡ID"), QString::number(qint32(0x80010203u)));
    EXPECT_TRUE(sim.blocksWritten().empty());
}

TEST_F(UserCardReaderTest, WithoutSerialNothingIsStoredAndTheBuildFails)
{
    TCinfo image;
    sim.removeCard();
    // Without a card the build fails before any storage row exists.
    EXPECT_EQ(MakeUserCardData(settings(), plainOwner(), image, view), crNoCard);
    EXPECT_TRUE(image.cinfo[13].isEmpty());
    EXPECT_EQ(storageRows(), 0);

    mapCom1(QStringLiteral("/dev/vantrel-no-such-port"));
    EXPECT_EQ(MakeUserCardData(settings(), plainOwner(), image, view), crPortError);
    EXPECT_EQ(storageRows(), 0);
}

TEST_F(UserCardReaderTest, CardAnsweringTheSecondRequestIsAccepted)
{
    sim.insertCard(SimCard{});
    CardReaderSim::Faults f;
    // The first card request fails once, and a second request finds the card.
    f.requestFailures = 1;
    sim.setFaults(f);
    TCinfo image;
    EXPECT_EQ(MakeUserCardData(settings(), plainOwner(), image, view), crOk);
    EXPECT_EQ(storageRows(), 1);
}

TEST_F(UserCardReaderTest, EveryConversionComesBeforeThePortAndTheRows)
{
    sim.insertCard(SimCard{});
    addElevator(QStringLiteral("Negative"), QStringLiteral("-1"));
    struct Case {
        const char* name;
        std::function<void(Tiniinfo&, Tuserinfo&)> change;
    };
    const Case cases[] = {
        {"ride PIN", [](Tiniinfo&, Tuserinfo& u) { u.Userpass = "1"; }},
        {"card number past 65535", [](Tiniinfo&, Tuserinfo& u) { u.CardNo = "70000"; }},
        {"negative controller number", [](Tiniinfo&, Tuserinfo& u) { u.Ucname[1] = "Negative"; }},
        {"port", [](Tiniinfo& s, Tuserinfo&) { s.ComPort = "COMx"; }},
        {"first sector", [](Tiniinfo& s, Tuserinfo&) { s.sSec = "a"; }},
        {"empty range", [](Tiniinfo& s, Tuserinfo&) { s.sSec = "3"; s.eSec = "2"; }},
        {"range near the integer limit", [](Tiniinfo& s, Tuserinfo&) { s.sSec = "2147483643"; s.eSec = "2147483647"; }},
        {"community number", [](Tiniinfo& s, Tuserinfo&) { s.xiaoquno = "70000"; }},
        {"card key mask", [](Tiniinfo&, Tuserinfo&) { LocalConfig::setValue("cardkeys/mask", "A5C3E1F07B2"); }},
        {"check constant", [](Tiniinfo&, Tuserinfo&) { LocalConfig::setValue("cardcheck/dateFactor", "0x1FF"); }},
    };
    // Every conversion fault must throw ConvertError before the port receives a byte, before any
    // pause and before any row is stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tiniinfo s = settings();
        Tuserinfo u = plainOwner();
        c.change(s, u);
        TCinfo image;
        EXPECT_THROW(MakeUserCardData(s, u, image, view), ConvertError);
        // Both config keys are cleared after every case, so each case fails on its own change
        // only.
        LocalConfig::setValue("cardkeys/mask", QString());
        LocalConfig::setValue("cardcheck/dateFactor", QString());
    }
    EXPECT_EQ(storageRows(), 0);
    EXPECT_TRUE(sim.received().empty());
    EXPECT_TRUE(sleeps.sleeps().empty());
}

TEST_F(UserCardReaderTest, StorageAddressesPastTwoBytesAreRefusedAndNothingIsStored)
{
    // 65535 cards of elevator A already have an address; the next one has none left.
    DM4->execute(
        QStringLiteral("with recursive n(x) as (select 1 union all select x + 1 from n where x < 65535) "
                       "insert into 用户发卡 (控制器号, 存储地址, 卡ID) "
                       "select 'A', printf('%02X%02X', x % 256, x / 256), x from n"));
    sim.insertCard(SimCard{});
    Tuserinfo u = plainOwner();
    u.Ucname[0] = QStringLiteral("B"); // gets its address first, then A fails: B's row goes too
    u.Ucname[1] = QStringLiteral("A");
    u.Ufloor[1] = floorText({0});
    TCinfo image;
    // The refusal removes B's fresh row as well, leaving exactly the preloaded rows.
    EXPECT_THROW(MakeUserCardData(settings(), u, image, view), ConvertError);
    EXPECT_EQ(DM4->ICcardADO.recordCount({{QStringLiteral("控制器号"), QStringLiteral("B")}}), 0);
    EXPECT_EQ(storageRows(), 65535);
}

} // namespace
