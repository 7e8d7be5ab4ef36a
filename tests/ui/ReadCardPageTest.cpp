// Page 读卡信息 in the real main window against the simulated reader: the six steps of a reading,
// partial readings that are never decoded, and owner and elevator-number cards end to end.
#include "CardWindowFixture.h"
#include "MainCardHost.h"
#include "ModifyzinfoForm.h"
#include "OwnerRows.h"
#include "ReportList.h"
#include "UserCardFlow.h"

#include <QDialog>
#include <QLineEdit>

namespace {

using namespace cardwindow;
using ReadCardPageTest = CardWindowTest;

const QStringList DevNoLines = {"读取的IC卡为：电梯编号卡", "电梯编号：3",           "授权楼层开放时间：5秒",
                                "自动选层按下时间：1秒",   "主继电器导通时间：5秒", "访客联动等待时间：120秒"};

TEST_F(ReadCardPageTest, ReadingsWithoutADecoderShowTheirResultLineAndSeparator)
{
    open();
    sim.removeCard();
    read();
    SimCard card;
    for (const char* type : {"07", "09"}) {
        card.blocks[4] = bytes(QStringLiteral("0100FF45") + QString::fromLatin1(type) + QString(22, u'F'));
        sim.insertCard(card);
        read();
    }
    EXPECT_EQ(memoLines(), reading({PortLine, "提示：未检测到IC卡！"}) + reading({PortLine, "读卡信息成功！"}) +
                               reading({PortLine, "读卡信息成功！"}));
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(main->ProgressBar1->value(), 0);
    EXPECT_EQ(LastCardInfo.cinfo[0].mid(8, 2), QStringLiteral("09"));
    EXPECT_EQ(LastCardInfo.cerror, crOk);

    main->readCardPage->spSkinButton32->click();
    EXPECT_TRUE(main->iccontent->toPlainText().isEmpty());
}

TEST_F(ReadCardPageTest, PartialReadingsAreNeverDecoded)
{
    // A marked owner card whose storage block does not read: decoding it would set the copied
    // flag, and a rewrite would then take the unread blocks for the card's own.
    testrows::addOwner({{"卡号", "5"}});
    open();
    SimCard card;
    card.blocks[size_t(cardBlock(0))] = bytes(QStringLiteral("01000005") + QStringLiteral("02") + QString(22, u'F'));
    card.blocks[size_t(cardBlock(14))][1] = 0x01;
    sim.insertCard(card);
    CardReaderSim::Faults faults;
    faults.failingBlock = cardBlock(13);
    sim.setFaults(faults);
    read();
    EXPECT_EQ(memoLines(), reading({PortLine, "错误：读取IC信息失败！"}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(CopiedCardFlag, 0);
    EXPECT_EQ(LastCardInfo.cerror, crBlockError); // still the image of this reading
    EXPECT_EQ(LastCardInfo.cinfo[0].mid(8, 2), QStringLiteral("02"));
    EXPECT_TRUE(LastCardInfo.cinfo[13].isEmpty());
    EXPECT_EQ(main->ProgressBar1->value(), 0);

    // A sector range the image cannot hold: refused with the settings error before the port opens.
    main->iccontent->clear();
    DM4->SyssetADO.editFirst([](Record& r) { r.setValue(u"eSec", QStringLiteral("9")); });
    const size_t requests = cardRequests();
    read();
    ASSERT_EQ(messages.errors().size(), 1);
    EXPECT_TRUE(messages.errors().first().contains(QStringLiteral("扇区"))) << messages.errors().first().toStdString();
    EXPECT_EQ(cardRequests(), requests);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(main->ProgressBar1->value(), 0);
}

TEST_F(ReadCardPageTest, ElevatorNumberCardMadeAndReadBack)
{
    open();
    makeDevNoCard();
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("电梯编号卡制作成功!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("制卡提示"));
    EXPECT_EQ(messages.last().type, MsgType::Information);
    EXPECT_EQ(messages.progressAtBox, std::vector<int>{100});
    EXPECT_EQ(main->ProgressBar1->value(), 0);
    EXPECT_EQ(DM4->RecordADO.recordCount(), 0);
    EXPECT_EQ(main->spSkinListView1->items().rowCount(), 0);
    EXPECT_EQ(DevInfo.ConName, QStringLiteral("1号梯"));

    // Community 1 low byte first on the card; the clock was not asked for.
    EXPECT_EQ(block(0), bytes(QStringLiteral("0100FFFE010305010578FFFFFFFFFFFF")));
    EXPECT_EQ(block(1), bytes(QStringLiteral("043801") + QString(26, u'F')));
    for (int k = 2; k <= 11; ++k)
        EXPECT_EQ(block(k), bytes(QString(32, u'F'))) << k;
    const CardKeys keys = CardKeys::load();
    Block b12{};
    b12[15] = CardCheckByte(b12.data(), 10, keys.addend12, keys);
    EXPECT_EQ(block(12), b12);
    EXPECT_EQ(block(13), Block{});

    read();
    EXPECT_EQ(memoLines(), reading(QStringList{PortLine, "读卡信息成功！"} + DevNoLines));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ReadCardPageTest, CopiedOwnerCardRewrittenFromTheDialogOnly)
{
    testrows::addElevator(QStringLiteral("A"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("2"));
    testrows::addOwner({{"卡号", "258"}, {"姓名", "李四"}, {"起始时间", "01:00:00"}, {"截止时间", "23:59:59"},
                        {"收费标志", "0"}, {"kzqname1", "A"}, {"lc1", testrows::floorText({0, 10})},
                        {"顶层楼层1", "10"}});
    open();
    MainCardHost host(*main);
    ASSERT_EQ(MakeUserCard(host, QStringLiteral("258")).result, crOk);
    messages.clear();
    messages.progressAtBox.clear();
    const int recordsBefore = DM4->RecordADO.recordCount();

    // The controller marked the card as copied and counted 300.
    SimCard card = *sim.card();
    card.blocks[size_t(cardBlock(12))][0] = 0x2C;
    card.blocks[size_t(cardBlock(12))][1] = 0x01;
    card.blocks[size_t(cardBlock(14))][1] = 0x01;
    sim.insertCard(card);
    const Block storage = block(13);

    // In the modify dialog the operator corrects the name and presses 写卡.
    dialogs.then([&](QDialog& d) {
        EXPECT_EQ(EditCardNo, QStringLiteral("258"));
        EXPECT_EQ(CopiedCardFlag, -1);
        auto& modify = static_cast<TModifyzinfoForm&>(d);
        modify.show();
        modify.YzName->setText(QStringLiteral("李四四"));
        modify.spSkinButton3->click();
        return modify.result();
    });
    read();
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), (QStringList{"此用户卡可能已被复制！！！", "修改用户信息成功!", "制作成功！"}));
    EXPECT_TRUE(messages.shown().front().plain);
    EXPECT_EQ(dialogs.shown(), QStringList{"ModifyzinfoForm"});
    EXPECT_EQ(CopiedCardFlag, 0);
    EXPECT_EQ(main->ProgressBar1->value(), 0);
    EXPECT_EQ(memoLines().mid(memoLines().size() - 5),
              (QStringList{"电梯名称：A", "电梯编号：5", "可用楼层： 1层 -1层", "", ""}));
    EXPECT_EQ(main->spSkinListViewYZ->items().row(0), (QStringList{"258", "李四四", "1栋101"}));

    // Counter 0x12C + 300 = 0x258, mark cleared, the card's own storage addresses, valid checks.
    const CardKeys keys = CardKeys::load();
    const Block b12 = block(12), b14 = block(14), b0 = block(0);
    EXPECT_EQ(b12[0], 0x58);
    EXPECT_EQ(b12[1], 0x02);
    EXPECT_EQ(b12[15], CardCheckByte(b12.data(), 10, keys.addend12, keys));
    EXPECT_EQ(b14[1], 0x00);
    EXPECT_EQ(b14[0], CardCheckByte(b0.data(), 4, keys.addend, keys));
    EXPECT_EQ(block(13), storage);
    EXPECT_EQ(DM4->RecordADO.recordCount(), recordsBefore + 1);

    // The next card made keeps its own blocks 12 to 14.
    makeDevNoCard();
    EXPECT_EQ(block(13), Block{});
    EXPECT_EQ(block(12)[0], 0x00);

    // The same after a dialog that ended in an error.
    card.blocks[size_t(cardBlock(12))] = b12;
    sim.insertCard(card);
    dialogs.then([](QDialog&) -> int { throw std::runtime_error("fault in the dialog"); });
    read();
    EXPECT_EQ(messages.errors().size(), 1);
    EXPECT_EQ(CopiedCardFlag, 0);
    EXPECT_EQ(memoLines().mid(memoLines().size() - 2), (QStringList{"", ""})); // the separator still follows
    EXPECT_EQ(main->ProgressBar1->value(), 0);
    makeDevNoCard();
    EXPECT_EQ(block(13), Block{});

    // Mark 10: no warning, an ordinary card.
    card.blocks[size_t(cardBlock(14))][1] = 0x10;
    sim.insertCard(card);
    messages.clear();
    dialogs.then([](QDialog&) {
        EXPECT_EQ(CopiedCardFlag, 0);
        return int(QDialog::Rejected);
    });
    read();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(dialogs.shown().size(), 3);
}

// The owner of the card read was deleted elsewhere while listed: no dialog opens on it, and its
// list row goes too while the other owners stay.
TEST_F(ReadCardPageTest, ReadBackOfADeletedOwnerRemovesItsListRow)
{
    testrows::addElevator(QStringLiteral("A"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("2"));
    for (const char* cardNo : {"257", "258", "259"})
        testrows::addOwner({{"卡号", cardNo}, {"起始时间", "01:00:00"}, {"截止时间", "23:59:59"}, {"收费标志", "0"},
                            {"kzqname1", "A"}, {"lc1", testrows::floorText({0})}, {"顶层楼层1", "10"}});
    open();
    MainCardHost host(*main);
    ASSERT_EQ(MakeUserCard(host, QStringLiteral("258")).result, crOk);
    const auto captions = [this] {
        QStringList out;
        for (int r = 0; r < main->spSkinListViewYZ->items().rowCount(); ++r)
            out << main->spSkinListViewYZ->items().cell(r, 0);
        return out;
    };
    ASSERT_EQ(captions(), (QStringList{"257", "258", "259"}));
    DM4->yuserADO.remove(*DM4->yuserADO.findFirst({{QStringLiteral("卡号"), QStringLiteral("258")}}));

    messages.clear();
    read();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{"未找到此用户信息!"});
    EXPECT_EQ(captions(), (QStringList{"257", "259"}));
    EXPECT_EQ(DM4->yuserADO.recordCount(), 2);

    // A card of a listed owner whose row is there refreshes that row and keeps the rest.
    ASSERT_EQ(MakeUserCard(host, QStringLiteral("259")).result, crOk);
    dialogs.then([](QDialog&) { return int(QDialog::Rejected); });
    read();
    EXPECT_EQ(captions(), (QStringList{"257", "259"}));
}

} // namespace

namespace {

// Every card type with a read-back reaches its own decoder from the page (a type without one, the
// function card, shows its result line alone).
TEST_F(ReadCardPageTest, EachCardTypeReachesItsDecoder)
{
    struct Case {
        const char* type;
        const char* firstLine; // nullptr: no decoder
    };
    const Case cases[] = {
        {"04", "读取的IC卡为：立即管控卡"}, {"05", "读取的IC卡为：定时管控卡"}, {"06", "读取的IC卡为：黑名单卡"},
        {"08", "读取的IC卡为：清零卡"},     {"09", nullptr},
    };
    open();
    for (const Case& c : cases) {
        main->iccontent->clear();
        SimCard card;
        card.blocks[size_t(cardBlock(0))] = bytes(QStringLiteral("0100FF44") + QString::fromLatin1(c.type) + QString(22, u'F'));
        sim.insertCard(card);
        read();
        const QStringList lines = memoLines();
        ASSERT_GE(lines.size(), 2) << c.type;
        EXPECT_EQ(lines.value(1), QStringLiteral("读卡信息成功！")) << c.type;
        if (c.firstLine)
            EXPECT_EQ(lines.value(2), QString::fromUtf8(c.firstLine)) << c.type;
        else
            EXPECT_EQ(lines.mid(2), (QStringList{"", ""})) << c.type;
    }
    EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
}

} // namespace
