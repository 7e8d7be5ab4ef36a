// Floor-control card images and their read-back lines.
#include "CardsFixture.h"
#include "Conversions.h"
#include "FloorControlCards.h"

using namespace cardtest;

namespace {

Tiniinfo community(const QString& number = QStringLiteral("1"))
{
    Tiniinfo s;
    s.xiaoquno = number;
    return s;
}

// Returns a mask in which every entry starts at rest and each listed index is set to the opposite.
// For example, ticks({0, 8}) ticks only entries 0 and 8, while ticks({72}, true) ticks every entry
// except 72. The indexes go straight to operator[] with no range check.
FloorTicks ticks(std::initializer_list<int> items, bool rest = false)
{
    FloorTicks t;
    t.fill(rest);
    for (int i : items)
        t[size_t(i)] = !rest;
    return t;
}

// Runs the decoder against a fresh RecordingHost, so each read-back starts from an empty memo and
// returns only the lines this one decode added.
QStringList readBack(void (*decoder)(const TCinfo&, OperationView&), const TCinfo& card)
{
    RecordingHost view;
    decoder(card, view);
    return view.memo;
}

TEST(FloorControlCards, ImmediateCardMaskAndPublicFloor)
{
    const struct {
        const char* name;
        FloorTicks open;
        bool mainFloor;
        const char* block0;
    } cases[] = {
        {"nothing ticked", ticks({}), false, "0001FFA60401FFFFFFFFFFFFFFFFFFFF"},
        {"all ticked", ticks({}, true), false, "0001FFA6040100000000000000000000"},
        {"only 01层", ticks({0}), true, "0001FFA60400FEFFFFFFFFFFFFFFFFFF"},
        {"only -1层 unticked", ticks({72}, true), true, "0001FFA6040000000000000000000001"},
    };
    // Each case checks block 0 against its expected text, that blocks 1 to 11 are filler and that
    // blocks 12 to 14 stay empty.
    for (const auto& c : cases) {
        TCinfo image;
        MakeImmediateCardData(community(), c.open, c.mainFloor, image);
        EXPECT_EQ(image.cinfo[0], QString::fromLatin1(c.block0)) << c.name;
        // The filler is the same 32 F characters whatever floors are ticked, so only block 0
        // carries the floor choice.
        for (int b = 1; b <= 11; ++b)
            EXPECT_EQ(image.cinfo[size_t(b)], QStringLiteral("F").repeated(32)) << c.name << " block " << b;
        // The image fills texts 0 to 11 only, so later texts stay empty.
        for (int b = 12; b <= 14; ++b)
            EXPECT_TRUE(image.cinfo[size_t(b)].isEmpty()) << c.name;
    }
}

TEST(FloorControlCards, TimedCardWorkedExampleAndItsReadBack)
{
    TimedCardChoice choice;
    choice.weekdays[0] = true; // 星期日
    choice.weekdays[6] = true; // 星期一
    choice.start = QTime(1, 0);
    choice.end = QTime(23, 59, 30); // seconds are dropped
    // Entries 0 and 8 read back below as 1层 and 9层, so the shown floor is the entry index plus
    // one.
    choice.floors = ticks({0, 8});
    TCinfo image;
    MakeTimedCardData(community(QStringLiteral("258")), choice, image);
    EXPECT_EQ(image.cinfo[0], QStringLiteral("0102FFA70501FFFFFFFFFFFFFFFFFFFF"));
    EXPECT_EQ(image.cinfo[1], QStringLiteral("4100013B1701010000000000000000FF"));
    for (int b = 2; b <= 11; ++b)
        EXPECT_EQ(image.cinfo[size_t(b)], QStringLiteral("F").repeated(32));

    // Decodes the image built above, so this checks the full round trip from choice to displayed
    // lines.
    EXPECT_EQ(readBack(ShowTimedCard, image),
              (QStringList{"读取的IC卡为：定时管控卡", "星期限制:  星期日  星期一 ", "起始时间: 1时0分",
                           "截止时间: 23时59分", "控制楼层：1层 ", "控制楼层：9层 "}));
}

TEST(FloorControlCards, TimedCardRefusesAnInvalidTime)
{
    TimedCardChoice choice;
    choice.start = QTime(1, 0);
    TCinfo image;
    // The end time is left as a default QTime, which is invalid. The builder throws before block 1
    // is filled, so no partial image is left behind.
    EXPECT_THROW(MakeTimedCardData(community(), choice, image), ConvertError);
    EXPECT_TRUE(image.cinfo[1].isEmpty());
}

TEST(FloorControlCards, ImmediateReadBackListsControlledPositions)
{
    TCinfo card;
    card.cinfo[0] = QStringLiteral("0001FFA6040100000000000000000000");
    // An all-zero mask after the header adds no floor line, only the card's name.
    EXPECT_EQ(readBack(ShowImmediateCard, card), QStringList{"读取的IC卡为：立即管控卡"});

    // Floors 1, 2 and 8; then position 73 ("-1层") in byte 9.
    card.cinfo[0] = QStringLiteral("0001FFA6040183000000000000000001");
    EXPECT_EQ(readBack(ShowImmediateCard, card),
              (QStringList{"读取的IC卡为：立即管控卡", "控制楼层：1层 2层 8层 ", "控制楼层：73层 "}));
}

TEST(FloorControlCards, BlocksThatWereNotReadAddNoLines)
{
    // Block 0 cut short, block 1 never read: only the card's name, no invented values.
    TCinfo card;
    card.cinfo[0] = QStringLiteral("0001FFA604");
    EXPECT_EQ(readBack(ShowImmediateCard, card), QStringList{"读取的IC卡为：立即管控卡"});
    card.cinfo[0] = QStringLiteral("0001FFA70501FFFFFFFFFFFFFFFFFFFF");
    EXPECT_EQ(readBack(ShowTimedCard, card), QStringList{"读取的IC卡为：定时管控卡"});
    // A block 1 of only six characters counts as not read, the same as an empty one.
    card.cinfo[1] = QStringLiteral("410001");
    EXPECT_EQ(readBack(ShowTimedCard, card), QStringList{"读取的IC卡为：定时管控卡"});
}

} // namespace
