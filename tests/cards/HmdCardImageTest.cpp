// The blacklist card images and the owner blacklist card's read-back.
#include "CardsFixture.h"
#include "Conversions.h"
#include "HmdCardImage.h"

#include <functional>

namespace {

Tiniinfo settings(const char* community = "1")
{
    Tiniinfo s;
    s.xiaoquno = QString::fromLatin1(community);
    return s;
}

// For example, numbers(1001, 3) gives "1001", "1002" and "1003".
QStringList numbers(int first, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString::number(first + i);
    return out;
}

// Four upper-case hex digits, zero-padded: hex4(1001) is "03E9". Values above 65535 would give
// more than four digits.
QString hex4(int n) { return QStringLiteral("%1").arg(n, 4, 16, QLatin1Char('0')).toUpper(); }

// Each text holds eight numbers and texts 1 to 11 hold 88. With 87 numbers the last place is FFFF.
// With 100 the list is cut after 1088, so text 11 matches the 88 case.
TEST(HmdCardImage, NumbersFillElevenBlocksInListOrder)
{
    const struct {
        int count;
        QString lastBlock; // text 11
    } cases[] = {
        {88, hex4(1081) + hex4(1082) + hex4(1083) + hex4(1084) + hex4(1085) + hex4(1086) + hex4(1087) + hex4(1088)},
        {87, hex4(1081) + hex4(1082) + hex4(1083) + hex4(1084) + hex4(1085) + hex4(1086) + hex4(1087) + "FFFF"},
        {100, hex4(1081) + hex4(1082) + hex4(1083) + hex4(1084) + hex4(1085) + hex4(1086) + hex4(1087) + hex4(1088)},
    };
    for (const auto& c : cases) {
        TCinfo image;
        MakeHmdCardData(settings(), QStringLiteral("3"), QStringLiteral("1号梯"), numbers(1001, c.count), image);
        EXPECT_EQ(image.cinfo[1], hex4(1001) + hex4(1002) + hex4(1003) + hex4(1004) + hex4(1005) + hex4(1006) +
                                      hex4(1007) + hex4(1008))
            << c.count;
        EXPECT_EQ(image.cinfo[11], c.lastBlock) << c.count;
        // Text 12 stays empty even when the list is longer than the card holds.
        EXPECT_TRUE(image.cinfo[12].isEmpty());
    }
}

TEST(HmdCardImage, HeadersOfBothTypes)
{
    TCinfo owner;
    MakeHmdCardData(settings(), QStringLiteral("300"), QStringLiteral("1号梯"), {QStringLiteral("5")}, owner);
    // Community 0001, card FFA4, type 06, elevator 300 -> 2C (low byte), F to 33 digits.
    EXPECT_EQ(owner.cinfo[0], QStringLiteral("0001FFA4062C") + QString(21, u'F'));
    EXPECT_EQ(owner.cinfo[1], QStringLiteral("0005") + QString(28, u'F'));
    EXPECT_EQ(owner.cinfo[2], QString(32, u'F'));

    TCinfo staff;
    // Community 258 becomes 0102 and card number 65001 becomes FDE9.
    MakeWyHmdCardData(settings("258"), {QStringLiteral("65001")}, staff);
    EXPECT_EQ(staff.cinfo[0], QStringLiteral("0102FFA507") + QString(23, u'F'));
    EXPECT_EQ(staff.cinfo[1], QStringLiteral("FDE9") + QString(28, u'F'));
}

// The CPU image leaves texts 0 to 2 empty and carries the plain image's texts 0 to 11 at 3 to 14.
TEST(HmdCardImage, CpuVariantMovesTheTextsOnByOneRecord)
{
    TCinfo plain, cpu;
    MakeWyHmdCardData(settings(), numbers(65001, 10), plain);
    MakeWyHmdCardDataEx(settings(), numbers(65001, 10), cpu);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(cpu.cinfo[size_t(k)].isEmpty()) << k;
    for (int k = 0; k <= 11; ++k)
        EXPECT_EQ(cpu.cinfo[size_t(k + 3)], plain.cinfo[size_t(k)]) << k;
}

TEST(HmdCardImage, EmptyListLeavesTheNumberBlocksEmpty)
{
    TCinfo image;
    MakeHmdCardData(settings(), QStringLiteral("1"), QStringLiteral("1号梯"), {}, image);
    for (int k = 1; k <= 11; ++k)
        EXPECT_TRUE(image.cinfo[size_t(k)].isEmpty()) << k;
    // On the card an empty text is sixteen zero bytes.
    EXPECT_EQ(ImageTextToBlock(image.cinfo[1]), (std::array<std::uint8_t, 16>{}));
}

// Every blacklist image takes 0 to 65534 (FF FF marks an empty place), and every refusal names
// that range, whether the number is too large, negative or no number at all.
TEST(HmdCardImage, EveryRefusalNamesTheRangeTheCardTakes)
{
    using Build = std::function<void(const QStringList&, TCinfo&)>;
    const std::pair<const char*, Build> builders[] = {
        {"owner", [](const QStringList& n, TCinfo& i) { MakeHmdCardData(settings(), "3", "1号梯", n, i); }},
        {"staff", [](const QStringList& n, TCinfo& i) { MakeWyHmdCardData(settings(), n, i); }},
        {"staff CPU", [](const QStringList& n, TCinfo& i) { MakeWyHmdCardDataEx(settings(), n, i); }},
    };
    const char* const refused[] = {"-1", "65535", "65536", "abc", "", "065535", "99999999999", "+65535"};
    for (const auto& builder : builders) {
        const char* const kind = builder.first;
        const Build& build = builder.second;
        for (const char* number : refused) {
            SCOPED_TRACE(std::string(kind) + " / " + number);
            TCinfo image;
            // The bad number follows a valid 7, so the check covers places after the first.
            cardtest::expectRefused([&] { build({QStringLiteral("7"), QString::fromLatin1(number)}, image); },
                                    cardtest::blacklistRangeRefusal(QString::fromLatin1(number)));
        }
        TCinfo image;
        build({QStringLiteral("0"), QStringLiteral("65534")}, image);
        // The CPU image puts its header at text 3, so numbers start at 4. The others start at 1. 0
        // becomes 0000 and 65534 becomes FFFE, followed by the FFFF empty place.
        const int firstNumbers = kind == std::string("staff CPU") ? 4 : 1;
        EXPECT_TRUE(image.cinfo[size_t(firstNumbers)].startsWith(QStringLiteral("0000FFFEFFFF"))) << kind;
    }
}

TEST(HmdCardImage, ValuesThatAreNotCardNumbersAreRefused)
{
    const struct {
        const char* community;
        const char* controlNo;
        const char* cardNo;
    } cases[] = {
        {"x", "1", "5"}, {"65536", "1", "5"}, {"1", "", "5"}, {"1", "A1", "5"}, {"1", "1", ""},
        {"1", "1", "12a"}, {"1", "1", "65536"}, {"1", "1", "-1"}, {"1", "1", " 5"},
        // FF in the header would name no elevator, as on the owner cards.
        {"1", "-1", "5"}, {"1", "255", "5"}, {"1", "511", "5"},
        // FF FF marks an empty place: 65535 would vanish from the card.
        {"1", "1", "65535"}, {"1", "1", "065535"},
    };
    for (const auto& c : cases) {
        TCinfo image;
        EXPECT_THROW(MakeHmdCardData(settings(c.community), QString::fromLatin1(c.controlNo), QStringLiteral("1号梯"),
                                     {QStringLiteral("7"), QString::fromLatin1(c.cardNo)}, image),
                     ConvertError)
            << c.community << "/" << c.controlNo << "/" << c.cardNo;
        // Header text 0 stays empty after a refusal, so no image is partly built.
        EXPECT_TRUE(image.cinfo[0].isEmpty());
    }
    TCinfo image;
    EXPECT_THROW(MakeWyHmdCardDataEx(settings(), {QStringLiteral("x")}, image), ConvertError);
    for (const auto& build : {MakeWyHmdCardData, MakeWyHmdCardDataEx}) {
        TCinfo staff;
        EXPECT_THROW(build(settings(), {QStringLiteral("65001"), QStringLiteral("65535")}, staff),
                     ConvertError);
        // Texts 0, 3 and 4 cover both layouts: the plain image's header and first numbers, and the
        // CPU image's header and first numbers.
        EXPECT_TRUE(staff.cinfo[0].isEmpty() && staff.cinfo[3].isEmpty() && staff.cinfo[4].isEmpty());
    }
    try {
        MakeHmdCardData(settings(), QStringLiteral("1"), QStringLiteral("1号梯"), {QStringLiteral("65535")}, image);
        ADD_FAILURE() << "65535 accepted";
    } catch (const ConvertError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "卡号“65535”无效：须为0到65534之间的整数");
    }
    // The largest number the card carries.
    MakeHmdCardData(settings(), QStringLiteral("1"), QStringLiteral("1号梯"), {QStringLiteral("65534")}, image);
    EXPECT_TRUE(image.cinfo[1].startsWith(QStringLiteral("FFFEFFFF")));
    // The 89th number does not reach the card, but is still checked.
    QStringList long89 = numbers(1, 88);
    long89 << QStringLiteral("bad");
    // bad is the 89th entry, past the 88 places, yet it still throws.
    EXPECT_THROW(MakeHmdCardData(settings(), QStringLiteral("1"), QStringLiteral("1号梯"), long89, image), ConvertError);
}

// What each card kind carries on one to five sectors, checked against the built images: exactly
// the numbers in the texts the writer puts on the card (three per sector or CPU record).
TEST(BlacklistCardCapacity, FollowsTheSectorRangeAndTheImageLayout)
{
    const struct {
        BlacklistCard kind;
        int header;      // image text of the header
        int capacity[5]; // on 1..5 sectors
    } cases[] = {
        {BlacklistCard::Owner, 0, {16, 40, 64, 88, 88}},
        {BlacklistCard::Staff, 0, {16, 40, 64, 88, 88}},
        {BlacklistCard::StaffCpu, 3, {-1, 16, 40, 64, 88}},
    };
    for (const auto& c : cases) {
        TCinfo image;
        const QStringList all = numbers(1001, 88);
        if (c.kind == BlacklistCard::Owner)
            MakeHmdCardData(settings(), QStringLiteral("3"), QStringLiteral("1号梯"), all, image);
        else if (c.kind == BlacklistCard::Staff)
            MakeWyHmdCardData(settings(), all, image);
        else
            MakeWyHmdCardDataEx(settings(), all, image);
        ASSERT_TRUE(image.cinfo[size_t(c.header)].startsWith(QStringLiteral("0001FFA")));
        for (int count = 1; count <= 5; ++count) {
            SCOPED_TRACE(testing::Message() << int(c.kind) << " on " << count << " sectors");
            // Owner on 2 sectors: written is 6, so texts 1 to 5 carry 8 numbers each, 40 in all.
            // StaffCpu on 1 sector: written 3 does not pass its header at 3, so only capacity -1
            // is checked.
            const int written = 3 * count; // texts 0 .. written - 1 reach the card
            EXPECT_EQ(BlacklistCardCapacity(c.kind, SectorRange{1, count}), c.capacity[count - 1]);
            if (written <= c.header)
                continue;
            int carried = 0;
            for (int k = c.header + 1; k < written; ++k)
                carried += int(image.cinfo[size_t(k)].size()) / 4;
            EXPECT_EQ(carried, c.capacity[count - 1]);
        }
        // Where the range starts does not matter, only how many sectors it has.
        EXPECT_EQ(BlacklistCardCapacity(c.kind, SectorRange{11, 3}), c.capacity[2]);
    }
}

// Blocks 1 to 11 each give one line of the label followed by their numbers. All-zero bytes read as
// eight " 0", and FF FF places add nothing. A short block 1 with empty blocks 2 to 11 gives only
// the title.
TEST(ShowHmdCard, DecodesEveryNumberBlock)
{
    const QString label = QStringLiteral("注销卡号: ");
    const struct {
        QString block1;
        QString block2to11;
        QStringList lines; // after the title
    } cases[] = {
        {QString(32, u'0'), QString(32, u'F'),
         QStringList{label + " 0 0 0 0 0 0 0 0"} + QStringList(10, label)},
        {QString(32, u'F'), QString(32, u'F'), QStringList(11, label)},
        {QStringLiteral("03E903EA") + QString(24, u'F'), QString(32, u'F'),
         QStringList{label + " 1001 1002"} + QStringList(10, label)},
        // Blocks that were not read show nothing.
        {QStringLiteral("03E9"), QString(), QStringList{}},
    };
    for (const auto& c : cases) {
        TCinfo card;
        card.cinfo[0] = QStringLiteral("0100FFA40603") + QString(20, u'F');
        card.cinfo[1] = c.block1;
        for (int k = 2; k <= 11; ++k)
            card.cinfo[size_t(k)] = c.block2to11;
        cardtest::RecordingHost view;
        ShowHmdCard(card, view);
        EXPECT_EQ(view.memo, QStringList{QStringLiteral("读取的IC卡为：黑名单卡")} + c.lines) << c.block1.toStdString();
    }
}

} // namespace
