// What a page or dialog reads while another program holds the database so that nothing can be read
// (an exclusive hold): the operator is told that the file is in use, once, and a read that failed
// is never taken for wrong or missing data: no "用户电梯信息有误！", no "用户信息有误,请更改！", no
// proposed card number (0 would say that none is free), no owner left over in the detail pane.
// Once the other program lets go, the same action works.
#include "AddwycardForm.h"
#include "CardStopWindowBase.h"
#include "NewOwner.h"
#include "OtherProgram.h"
#include "OwnerPage.h"
#include "OwnerRows.h"
#include "PropertyPage.h"
#include "ReportList.h"
#include "TickedLists.h"
#include "WyCardUiFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <optional>

namespace {

const QString InUse = QStringLiteral("数据库文件 CardDbase.mdb 正被其他程序使用（已被锁定），本次操作未能完成。"
                                     "请关闭使用该文件的其他程序（如另一个本系统、备份或数据库查看工具）后重试。");
const QString CardStopped = QStringLiteral("数据库文件 CardDbase.mdb 正被其他程序使用（已被锁定），本次制卡已停止："
                                           "没有写卡，也没有保存任何数据。请关闭使用该文件的其他程序（如另一个"
                                           "本系统、备份或数据库查看工具）后重试。");

class ReadingWhileHeldTest;

struct Reading {
    const char* name;
    // The operator's action; it runs while the database is held and again once it is free.
    void (ReadingWhileHeldTest::*act)();
    // The one box the held action shows: a card flow's stop, or the in-use error.
    bool cardStop;
    // What the page or dialog shows after the held action, and after the same action once free.
    void (ReadingWhileHeldTest::*whileHeld)();
    void (ReadingWhileHeldTest::*onceFree)();
};

void PrintTo(const Reading& reading, std::ostream* out) { *out << reading.name; }

class ReadingWhileHeldTest : public CardStopWindowBase, public testing::WithParamInterface<Reading> {
public:
    // 用户卡 → 制卡 for the owner selected before.
    void makeOwnerCard() { QTest::mouseClick(main->ownerPage->spSkinButtonMakeyz, Qt::LeftButton); }
    void ownerCardMade() { EXPECT_EQ(messages.texts(), QStringList{"制作成功！"}); }

    // 物业卡 → 制作物业卡 for the card selected before.
    void makePropertyCard()
    {
        main->mpc->setCurrentWidget(main->propertyPage);
        QTest::mouseClick(main->propertyPage->spSkinButton44, Qt::LeftButton);
    }
    void propertyCardMade() { EXPECT_EQ(messages.texts(), QStringList{"物业卡制作成功！"}); }

    // A click on the second owner of the list: the detail pane shows that owner.
    void clickSecondOwner()
    {
        main->mpc->setCurrentWidget(main->ownerPage);
        clickRow(main->spSkinListViewYZ, 1);
    }
    void paneEmpty()
    {
        EXPECT_EQ(main->ownerPage->yzbasicinfo->toPlainText(), "");
        EXPECT_EQ(main->ownerPage->yzkzqinfo->count(), 0);
        EXPECT_EQ(main->ownerPage->lclb->count(), 0);
    }
    void paneShowsSecondOwner()
    {
        EXPECT_TRUE(main->ownerPage->yzbasicinfo->toPlainText().startsWith("卡号: 9\n"))
            << main->ownerPage->yzbasicinfo->toPlainText().toStdString();
        EXPECT_TRUE(messages.shown().isEmpty());
    }

    // The dialogs that propose the next card number when they open; each is closed with 取消.
    void openAddPropertyCard() { proposal("wyicno", main->propertyPage->spSkinButtonAddwy); }
    void openAddOwner() { proposal("Yzicno", main->ownerPage->spSkinButtonAddyz); }
    void openFastIssue() { proposal("Yzicno", main->ownerPage->spSkinButton26); }
    // Without a proposal the number edit shows its hint, which no save takes for a number.
    void propertyHintShown() { EXPECT_EQ(proposed, TAddwycardForm::NumberHint); }
    void ownerHintShown() { EXPECT_EQ(proposed, CardNoHint); }
    void propertyNumberProposed() { EXPECT_EQ(proposed, "65002"); }
    void ownerNumberProposed() { EXPECT_EQ(proposed, "10"); }

protected:
    void SetUp() override
    {
        CardStopWindowBase::SetUp();
        for (const char* number : {"8", "9"})
            testrows::addOwner({{"卡号", QString::fromLatin1(number)}, {"kzqname1", "A"}, {"kzqno1", "5"},
                                {"lc1", testrows::floorText({0})}, {"顶层楼层1", "10"}, {"地下楼层1", "2"}});
        wytest::addWyCard();
    }

    // The dialog opened by opener: what its number edit shows, then 取消.
    void proposal(const char* number, QPushButton* opener)
    {
        proposed.reset();
        dialogs.then([this, number](QDialog& d) {
            d.show();
            proposed = d.findChild<QLineEdit*>(QString::fromLatin1(number))->text();
            d.reject();
            return d.result();
        });
        QTest::mouseClick(opener, Qt::LeftButton);
    }

    std::optional<QString> proposed;
};

TEST_P(ReadingWhileHeldTest, SaysTheFileIsInUseOnceAndWorksOnceItIsFree)
{
    const Reading& reading = GetParam();
    open();
    // What the operator chose before: the first owner (its details shown) and the property card.
    main->mpc->setCurrentWidget(main->propertyPage);
    clickRow(main->wuyelv, 0);
    main->mpc->setCurrentWidget(main->ownerPage);
    clickRow(main->spSkinListViewYZ, 0);
    ASSERT_TRUE(main->ownerPage->yzbasicinfo->toPlainText().startsWith("卡号: 8\n"));
    messages.clear();

    {
        OtherProgram other(db.path());
        other.hold(OtherProgram::Hold::Exclusive);
        (this->*reading.act)();
        if (reading.cardStop) {
            EXPECT_EQ(messages.texts(), QStringList{CardStopped});
            EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
        } else {
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
            EXPECT_EQ(messages.errors(), QStringList{InUse});
        }
        if (reading.whileHeld)
            (this->*reading.whileHeld)();
        EXPECT_TRUE(sim.received().empty());
        EXPECT_EQ(main->ProgressBar1->value(), 0);
        other.letGo();
    }

    messages.clear();
    const int errors = int(messages.errors().size());
    (this->*reading.act)();
    EXPECT_EQ(messages.errors().size(), errors) << messages.errors().join(u'\n').toStdString();
    (this->*reading.onceFree)();
}

using R = ReadingWhileHeldTest;
const Reading Readings[] = {
    {"OwnerCard", &R::makeOwnerCard, true, nullptr, &R::ownerCardMade},
    {"PropertyCard", &R::makePropertyCard, true, nullptr, &R::propertyCardMade},
    {"OwnerDetails", &R::clickSecondOwner, false, &R::paneEmpty, &R::paneShowsSecondOwner},
    {"NextPropertyCardNumber", &R::openAddPropertyCard, false, &R::propertyHintShown, &R::propertyNumberProposed},
    {"NextOwnerCardNumberOfTheWizard", &R::openAddOwner, false, &R::ownerHintShown, &R::ownerNumberProposed},
    {"NextOwnerCardNumberOfTheFastIssue", &R::openFastIssue, false, &R::ownerHintShown, &R::ownerNumberProposed},
};

INSTANTIATE_TEST_SUITE_P(EverySeam, ReadingWhileHeldTest, testing::ValuesIn(Readings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
