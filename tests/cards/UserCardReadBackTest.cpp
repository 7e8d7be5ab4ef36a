// Reading an owner card back: the lines in order, the boxes among them, the modify dialog on the
// card's owner and the copied-card flag that lives only while that dialog is open.
#include "CardDecoders.h"
#include "WyCardImage.h"
#include "CardIO.h"
#include "CardsFixture.h"
#include "Conversions.h"
#include "UserCardReadBack.h"

using namespace cardtest;

namespace {

// A decoder host that records memo lines, boxes and the dialog in one sequence.
class RecordingDecoderHost : public CardDecoderHost, public OperationView, public MessageService, public WyCardEditHost {
public:
    // Each hook adds a marker to events, so memo lines, boxes, the dialogs and list reloads can be
    // compared as one ordered list.
    WyCardEditHost& wyCardEditor() override { return *this; }
    void showModifyWyCard(qint64) override { events << QStringLiteral("[wy dialog]"); }
    void reloadWyCardList() override { events << QStringLiteral("[wy list]"); }
    OperationView& operationView() override { return *this; }
    MessageBoxes& spSkinMessage1() override { return m_boxes; }
    MessageService& plainMessages() override { return *this; }
    void editOwner(const QString& cardNo) override
    {
        // Records CopiedCardFlag as it stands while the dialog is open, then throws if asked, to
        // show the flag is reset even on error.
        events << QStringLiteral("[dialog %1 flag %2]").arg(cardNo).arg(CopiedCardFlag);
        if (failInDialog)
            throw ConvertError(QStringLiteral("fault in the dialog"));
    }
    void ownerChanged(const QString& cardNo) override { events << QStringLiteral("[list %1]").arg(cardNo); }

    void setProgress(int) override {}
    void appendMemo(const QString& line) override { events << line; }
    // Every box is answered Yes; plain boxes are marked so the copied-card warning can be told
    // apart from the others.
    int show(const MessageRequest& request) override
    {
        events << QStringLiteral("[box %1%2]").arg(request.text, request.plain ? QStringLiteral(" plain") : QString());
        boxes.push_back(request);
        return mrYes;
    }

    QStringList events;
    QList<MessageRequest> boxes;
    bool failInDialog = false;

private:
    // Boxes shown through spSkinMessage1 are built on this host, so they too end up in events.
    MessageBoxes m_boxes{*this};
};

// An owner card as read: card number cardNo, community 1 (low byte first), controllers of slots
// 1 and 2, no limits, mark byte of block 14.
TCinfo ownerCard(const QString& cardNoHex, const QString& controllers = QStringLiteral("FFFF"),
                 const QString& mark = QStringLiteral("00"))
{
    // Block 0 is 16 bytes; block 1 FBFB means no count, block 3 FB dates and zero weekday and
    // times mean no limits, and blocks 4 to 11 carry no floor bits.
    TCinfo card;
    card.cinfo[0] = QStringLiteral("0100") + cardNoHex + QStringLiteral("02") + controllers +
                    QString(12, u'F') + QStringLiteral("FFFF00");
    card.cinfo[1] = QStringLiteral("FBFB") + QString(28, u'F');
    card.cinfo[3] = QStringLiteral("FBFBFB00") + QStringLiteral("00000000") + QString(16, u'F');
    for (int k = 4; k <= 11; ++k)
        card.cinfo[size_t(k)] = QString(20, u'0') + QString(12, u'F');
    card.cinfo[14] = QStringLiteral("00") + mark + QString(28, u'0');
    return card;
}

class UserCardReadBackTest : public ::testing::Test {
protected:
    // Resets the global flag, so a test that fails while the flag is set cannot leak it into the
    // next test.
    void TearDown() override { CopiedCardFlag = 0; }
    QStringList lines(const TCinfo& card)
    {
        RecordingDecoderHost host;
        ShowUserCard(card, host);
        return host.events;
    }
    TempDatabase db;
};

TEST_F(UserCardReadBackTest, EveryLineInOrderWithTheCancelledBoxAmongThem)
{
    // The third value is the top floor: 10 for 1号梯 and 5 for 2号梯.
    addElevator(QStringLiteral("1号梯"), QStringLiteral("3"), QStringLiteral("10"));
    addElevator(QStringLiteral("2号梯"), QStringLiteral("300"), QStringLiteral("5"));
    addOwner({{"卡号", "258"}, {"姓名", "李四"}, {"电话", "139"}, {"住址", "2栋202"}, {"注销", "0"},
              {"创建日期", "2024/05/06"}, {"创建时间", "09:10:11"}});
    // Slot 2 names controller 09, which matches no elevator, so neither its name nor its floors
    // appear.
    TCinfo card = ownerCard(QStringLiteral("0102"), QStringLiteral("0309")); // slot 2: no such elevator
    // 3412 read low byte first is 1234h = 4660.
    card.cinfo[0].replace(0, 4, QStringLiteral("3412"));                     // community 0x1234
    card.cinfo[1] = QStringLiteral("012C") + QString(28, u'F');
    // 07 03 05 is 7 March 2005; 41h sets bits 0 and 6, giving Monday and Sunday; the window is
    // 8:30 to 17:05.
    card.cinfo[3] = QStringLiteral("07030541") + QStringLiteral("1E080511") + QString(16, u'F');
    // Bits 0 and 1 give floors 1 and 2; byte 1 bit 2 is position 11, one past the top floor of 10,
    // so it shows as -1层.
    card.cinfo[4] = QStringLiteral("0304") + QString(16, u'0') + QString(12, u'F');
    card.cinfo[5] = QStringLiteral("FF") + QString(18, u'0') + QString(12, u'F');
    EXPECT_EQ(lines(card), (QStringList{
                               "读取的IC卡为：用户卡",
                               "IC卡编号为：258",
                               "小区编号为：4660",
                               "姓名：李四",
                               "电话：139",
                               "住址：2栋202",
                               "注销：已注销",
                               "[box 此信息已注销]",
                               "创建日期：2024/05/06",
                               "创建时间：09:10:11",
                               "卡中次数：300",
                               "有效日期：2005年3月7日",
                               "星期控制： 星期一  星期日 ",
                               "起始时间：8时30分",
                               "截止时间：17时5分",
                               "电梯名称：1号梯",
                               "电梯编号：3",
                               "可用楼层： 1层 2层 -1层",
                               "[dialog 258 flag 0]",
                               "[list 258]",
                           }));
}

TEST_F(UserCardReadBackTest, LimitFieldsAsTheCardCarriesThem)
{
    addOwner({{"卡号", "5"}});
    // The third case reads 1F 0C 63 as day 31, month 12, year 99, shown as no limit, and 3B 17 as
    // 59 minutes, 23 hours.
    const struct {
        const char* count;
        const char* limits;
        QStringList expected; // the count, date, weekday and two time lines
    } cases[] = {
        {"FBFB", "FBFBFB0000000000", {"卡中次数：", "有效日期：", "星期控制：", "起始时间：", "截止时间："}},
        {"0001", "0101FB7F00000000",
         {"卡中次数：1", "有效日期：", "星期控制： 星期一  星期二  星期三  星期四  星期五  星期六  星期日 ",
          "起始时间：", "截止时间："}},
        {"0000", "1F0C638000003B17", // year 99; bit 7 of the weekday is not looked at
         {"卡中次数：0", "有效日期：无限制", "星期控制：", "起始时间：0时0分", "截止时间：23时59分"}},
    };
    for (const auto& c : cases) {
        TCinfo card = ownerCard(QStringLiteral("0005"));
        card.cinfo[1] = QString::fromLatin1(c.count) + QString(28, u'F');
        card.cinfo[3] = QString::fromLatin1(c.limits) + QString(16, u'F');
        // With the owner found, the count line is the tenth, after the type, number, community and
        // six owner lines.
        const QStringList got = lines(card).mid(9, 5);
        EXPECT_EQ(got, c.expected) << c.limits;
    }
}

TEST_F(UserCardReadBackTest, UnknownOwnerLeavesItsLinesOutAndStillOpensTheDialog)
{
    // FDE8h is 65000; no owner row exists, so the count line directly follows the community.
    const QStringList got = lines(ownerCard(QStringLiteral("FDE8")));
    EXPECT_EQ(got.mid(0, 4), (QStringList{"读取的IC卡为：用户卡", "IC卡编号为：65000", "小区编号为：1", "卡中次数："}));
    EXPECT_EQ(got.mid(got.size() - 2), (QStringList{"[dialog 65000 flag 0]", "[list 65000]"}));
}

TEST_F(UserCardReadBackTest, CopiedMarkSetsTheFlagOnlyWhileTheDialogIsOpen)
{
    addOwner({{"卡号", "5"}});
    const struct {
        const char* mark;
        bool warned;
    } cases[] = {{"01", true}, {"21", true}, {"10", false}, {"00", false}};
    for (const auto& c : cases) {
        RecordingDecoderHost host;
        ShowUserCard(ownerCard(QStringLiteral("0005"), QStringLiteral("FFFF"), QString::fromLatin1(c.mark)), host);
        // A warning adds its box before the dialog, so the tail is one event longer.
        const QStringList tail = host.events.mid(host.events.size() - (c.warned ? 3 : 2));
        if (c.warned) {
            EXPECT_EQ(tail, (QStringList{"[box 此用户卡可能已被复制！！！ plain]", "[dialog 5 flag -1]", "[list 5]"}));
            EXPECT_FALSE(host.boxes.back().caption.has_value()); // the plain box has no caption of its own
        } else {
            EXPECT_EQ(tail, (QStringList{"[dialog 5 flag 0]", "[list 5]"})) << c.mark;
        }
        // The flag is -1 only inside the dialog and back to 0 once ShowUserCard returns.
        EXPECT_EQ(CopiedCardFlag, 0) << c.mark;
    }

    // An error inside the dialog still clears the flag.
    RecordingDecoderHost failing;
    failing.failInDialog = true;
    EXPECT_THROW(ShowUserCard(ownerCard(QStringLiteral("0005"), QStringLiteral("FFFF"), QStringLiteral("01")), failing),
                 ConvertError);
    EXPECT_TRUE(failing.events.contains(QStringLiteral("[dialog 5 flag -1]")));
    EXPECT_EQ(CopiedCardFlag, 0);
}

TEST_F(UserCardReadBackTest, TopFloorThatIsNotANumberEndsTheReadBackBeforeTheDialog)
{
    testrows::addElevator(QStringLiteral("X"), QStringLiteral("3"), QStringLiteral("十"));
    addOwner({{"卡号", "5"}});
    TCinfo card = ownerCard(QStringLiteral("0005"), QStringLiteral("0303"), QStringLiteral("01"));
    // Slot 1 has no floor bit set, so its top floor "十" is never converted.
    card.cinfo[4] = QString(20, u'0') + QString(12, u'F'); // slot 1: no floor bit, no conversion
    card.cinfo[5] = QStringLiteral("01") + QString(18, u'0') + QString(12, u'F');
    RecordingDecoderHost host;
    // Mark 01 would set the copied-card flag, yet the throw comes before the dialog, so the flag
    // stays 0.
    EXPECT_THROW(ShowUserCard(card, host), ConvertError);
    // Slot 1 shows no floor and needs no top floor; slot 2 fails at its floor line.
    EXPECT_EQ(host.events.mid(host.events.size() - 5),
              (QStringList{"电梯名称：X", "电梯编号：3", "可用楼层：", "电梯名称：X", "电梯编号：3"}));
    EXPECT_FALSE(host.events.join(u'|').contains(QStringLiteral("[dialog")));
    EXPECT_EQ(CopiedCardFlag, 0);
}

TEST_F(UserCardReadBackTest, TopFloorOutsideACardByteCountsAsZero)
{
    addOwner({{"卡号", "5"}});
    const struct {
        const char* top;
        const char* line;
    } cases[] = {
        {"-2147483648", "可用楼层： -1层 -2层 -64层"}, // no overflow
        {"-5", "可用楼层： -1层 -2层 -64层"},          // not "-6层 -7层"
        {"256", "可用楼层： -1层 -2层 -64层"},
        {"2147483647", "可用楼层： -1层 -2层 -64层"},
        {"255", "可用楼层： 1层 2层 64层"},
        {"0", "可用楼层： -1层 -2层 -64层"},
        {"1", "可用楼层： 1层 -1层 -63层"},
    };
    for (const auto& c : cases) {
        // Clears elevators so each case sees X with only its own top floor.
        DM4->execute(QStringLiteral("delete from controlinfo"));
        testrows::addElevator(QStringLiteral("X"), QStringLiteral("3"), QString::fromLatin1(c.top));
        TCinfo card = ownerCard(QStringLiteral("0005"), QStringLiteral("03FF"));
        // 03 sets positions 1 and 2, and 80 in byte 7 sets bit 7, position 64; controllers 03FF
        // leave slot 2 free.
        card.cinfo[4] = QStringLiteral("03") + QString(12, u'0') + QStringLiteral("80") + QString(4, u'0') +
                        QString(12, u'F'); // positions 1, 2 and 64
        const QStringList got = lines(card);
        EXPECT_TRUE(got.contains(QString::fromUtf8(c.line))) << c.top << ": " << got.join(u'|').toStdString();
        EXPECT_TRUE(got.contains(QStringLiteral("[dialog 5 flag 0]"))) << c.top;
    }
}

} // namespace
