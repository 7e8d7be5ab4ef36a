// Clear card and function card: images, read-back, and the function card's stored switches.
#include "CardsFixture.h"
#include "ClearCard.h"

using namespace cardtest;

namespace {

// Only the community number is set, which gives the 0001 at the start of every header.
Tiniinfo community1()
{
    Tiniinfo s;
    s.xiaoquno = QStringLiteral("1");
    return s;
}

TEST(ClearCard, OptionsImageAndReadBack)
{
    // Block 0 starts with the header 0001 FFDC 08, which is community 1, card 65500 and the clear
    // type. Each of the five options writes 11 into one of bytes 8 to 12 in order; unset ones stay
    // FF. For example, Crb4 alone sets byte 11.
    const struct {
        const char* name;
        ClearOptions options;
        const char* block0;
        QStringList lines;
    } cases[] = {
        {"no option", {}, "0001FFDC08FFFFFFFFFFFFFFFFFFFFFF", {}},
        {"Crb4 alone", {false, false, false, true, false}, "0001FFDC08FFFFFFFFFFFF11FFFFFFFF",
         {"功能项：清除黑名单2信息"}},
        {"Crb3 and Crb4", {false, false, true, true, false}, "0001FFDC08FFFFFFFFFF1111FFFFFFFF",
         {"功能项：清除黑名单1信息", "功能项：清除黑名单2信息"}},
        {"all five", {true, true, true, true, true}, "0001FFDC08FFFFFF1111111111FFFFFF",
         {"功能项：清除定时开放卡1信息", "功能项：清除定时开放卡2信息", "功能项：清除黑名单1信息",
          "功能项：清除黑名单2信息", "功能项：取消所有楼层开放状态"}},
    };
    // Every case also checks that block 11 is all F and that block 12 is left empty.
    for (const auto& c : cases) {
        TCinfo image;
        MakeClearCardData(community1(), c.options, image);
        EXPECT_EQ(image.cinfo[0], QString::fromLatin1(c.block0)) << c.name;
        EXPECT_EQ(image.cinfo[11], QStringLiteral("F").repeated(32)) << c.name;
        EXPECT_TRUE(image.cinfo[12].isEmpty()) << c.name;
        RecordingHost view;
        // The read-back first names the card type, then adds one memo line per set option, in the
        // same order as the bytes.
        ShowClearCard(image, view);
        EXPECT_EQ(view.memo, QStringList{"读取的IC卡为：清零卡"} + c.lines) << c.name;
    }
}

TEST(FunctionCard, SwitchBytesAndSharedHeaderWithTheClearCard)
{
    // Byte 5 is always FF. Byte 6 is 01 when sx1 is set, otherwise FF. Byte 7 is 11 when sx2 is
    // set, otherwise 02. The eight bytes after them stay FF.
    const struct {
        bool sx1, sx2;
        const char* bytes5to7;
    } cases[] = {{false, false, "FFFF02"}, {true, true, "FF0111"}, {true, false, "FF0102"}, {false, true, "FFFF11"}};
    TCinfo clear;
    MakeClearCardData(community1(), {}, clear);
    for (const auto& c : cases) {
        TCinfo image;
        MakeFunctionCardData(community1(), c.sx1, c.sx2, image);
        EXPECT_EQ(image.cinfo[0], QStringLiteral("0001FFDC09") + QString::fromLatin1(c.bytes5to7) +
                                      QStringLiteral("FF").repeated(8));
        // The same community and card number; the type byte tells them apart.
        EXPECT_EQ(image.cinfo[0].left(8), clear.cinfo[0].left(8));
        EXPECT_NE(image.cinfo[0].mid(8, 2), clear.cinfo[0].mid(8, 2));
    }
}

// The function card against a simulated reader behind COM1.
class FunctionCardFlowTest : public testing::Test {
protected:
    // Mapping COM1 to the simulator's device sends the flow's port to the simulated reader.
    FunctionCardFlowTest() { mapCom1(sim.path()); }

    QString config(const char* column) const
    {
        // The stored switches are read from the first row of the settings table.
        return DM4->SyssetADO.findFirst()->value(QString::fromUtf8(column));
    }

    TempDatabase db;
    CardReaderSim sim;
    RecordingHost host;
};

TEST_F(FunctionCardFlowTest, OnlyAWrittenCardChangesTheStoredSwitches)
{
    // First pass: a card is on the reader and both switches are set. The settings row gets 01 and
    // 11, and the card's block 4 carries FF 01 11 in bytes 5 to 7.
    sim.insertCard(SimCard{});
    MakeFunctionCard(host, true, true);
    EXPECT_EQ(host.scripted.texts(), QStringList{"制作成功！"});
    EXPECT_EQ(host.scripted.last().caption, QStringLiteral("提示"));
    // The success box appears at full progress. The bar is back at 0 afterwards.
    EXPECT_EQ(host.progressAtBox, std::vector<int>{100});
    EXPECT_EQ(host.progress, 0);
    EXPECT_EQ(config("物业安全级别"), QStringLiteral("01"));
    EXPECT_EQ(config("业主安全级别"), QStringLiteral("11"));
    const auto card = sim.card();
    EXPECT_EQ(card->blocks[4][5], 0xFF);
    EXPECT_EQ(card->blocks[4][6], 0x01);
    EXPECT_EQ(card->blocks[4][7], 0x11);

    // Second pass: no card on the reader. The flow shows only its no-card box, and the stored
    // switches keep the first pass's values.
    sim.removeCard();
    host.scripted.clear();
    MakeFunctionCard(host, false, false);
    EXPECT_EQ(host.scripted.texts(), QStringList{"没有检测到IC卡！"});
    EXPECT_EQ(host.progress, 0);
    EXPECT_EQ(config("物业安全级别"), QStringLiteral("01"));
    EXPECT_EQ(config("业主安全级别"), QStringLiteral("11"));
}

} // namespace
