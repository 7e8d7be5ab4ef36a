// Dialog 制作电梯编号卡: its controls, the clock boxes, the make flow's results and failures.
#include "CardWindowFixture.h"
#include "ElevatorPage.h"

#include <QListWidget>
#include <QPushButton>

#include <QDateEdit>
#include <QGroupBox>
#include <QTimeEdit>
#include <QTimer>

#include <functional>

namespace {

using namespace cardwindow;
using TishiFormTest = CardWindowTest;

TEST_F(TishiFormTest, ClockBoxesResultsAndFailures)
{
    open();
    EXPECT_EQ(tishi().windowTitle(), QStringLiteral("制作电梯编号卡"));
    EXPECT_EQ(tishi().Timer1->interval(), 1000);
    EXPECT_TRUE(tishi().Timer1->isActive());

    // The date follows the day of each showing; the time follows every tick.
    clock.set(QDateTime(QDate(2016, 2, 26), QTime(14, 30, 15)));
    tishi().show();
    tishi().Timer1Timer();
    EXPECT_EQ(tishi().spSkinDateEdit1->date(), QDate(2016, 2, 26));
    tishi().spSkinTimeEdit1->setTime(QTime(1, 2, 3));
    tishi().Timer1Timer();
    EXPECT_EQ(tishi().spSkinTimeEdit1->time(), QTime(14, 30, 15));

    // Not ticked: the clock bytes are FF whatever the boxes show.
    selectElevator(elevator());
    tishi().spSkinButton1->click();
    EXPECT_FALSE(tishi().isVisible()); // closes after the result
    EXPECT_EQ(block(0), bytes(QStringLiteral("0100FFFE010305010578FFFFFFFFFFFF")));

    // Ticked: the date and time of the boxes, weekday 5 for a Friday, no seconds.
    tishi().show();
    tishi().spSkinGroupBox1->setChecked(true);
    tishi().spSkinButton1->click();
    EXPECT_EQ(block(0), bytes(QStringLiteral("0100FFFE010305010578") + "10021A050E1E"));
    EXPECT_EQ(messages.texts(), (QStringList{"电梯编号卡制作成功!", "电梯编号卡制作成功!"}));

    // No elevator selected: nothing happens.
    messages.clear();
    tishi().setSelectedElevator([] { return QString(); });
    size_t requests = cardRequests();
    tishi().spSkinButton1->click();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(cardRequests(), requests);

    // A controller number that is not a number: the error box, no write, progress back at 0, still open.
    tishi().show();
    TDeviceinfo bad = elevator(QStringLiteral("abc"));
    bad.ConName = QStringLiteral("2号梯");
    selectElevator(bad);
    tishi().spSkinButton1->click();
    EXPECT_EQ(messages.errors().size(), 1);
    EXPECT_EQ(cardRequests(), requests);
    EXPECT_EQ(main->ProgressBar1->value(), 0);
    EXPECT_TRUE(tishi().isVisible());
    // The same for an elevator whose row went away behind the list.
    tishi().setSelectedElevator([] { return QStringLiteral("已删除"); });
    tishi().spSkinButton1->click();
    EXPECT_EQ(messages.errors().size(), 2);
    EXPECT_EQ(cardRequests(), requests);
    EXPECT_TRUE(tishi().isVisible());
    // Values that do not fit their card byte (rows written elsewhere) are refused the same way,
    // not wrapped into another number.
    const std::function<void(TDeviceinfo&)> unfit[] = {
        [](TDeviceinfo& d) { d.Con_sxtime = "300"; },
        [](TDeviceinfo& d) { d.Con_fkldtime = "-1"; },
        [](TDeviceinfo& d) { d.ding = "300"; },
        [](TDeviceinfo& d) { d.conno = "-1"; },
    };
    for (size_t i = 0; i < std::size(unfit); ++i) {
        TDeviceinfo d = elevator();
        d.ConName = QStringLiteral("旧梯%1").arg(i); // stored as it is, the way a row written elsewhere is
        unfit[i](d);
        selectElevator(d);
        tishi().spSkinButton1->click();
        EXPECT_EQ(messages.errors().size(), qsizetype(3 + i)) << i;
        EXPECT_TRUE(messages.errors().last().startsWith(QStringLiteral("电梯“旧梯%1”的").arg(i))) << i;
        EXPECT_EQ(cardRequests(), requests) << i;
        EXPECT_TRUE(tishi().isVisible()) << i;
    }
    EXPECT_TRUE(messages.shown().isEmpty());

    // No reader behind the port.
    LocalConfig::setValue(QStringLiteral("ports/COM1"), QStringLiteral("/nonexistent/tty"));
    selectElevator(elevator());
    tishi().spSkinButton1->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("未检测到读写器!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("制卡提示"));
    EXPECT_FALSE(tishi().isVisible());
    EXPECT_EQ(main->ProgressBar1->value(), 0);

    // A later day: the next showing shows that day again, even after the operator chose another.
    tishi().show();
    tishi().spSkinDateEdit1->setDate(QDate(2020, 1, 1));
    tishi().close();
    clock.set(QDateTime(QDate(2016, 2, 27), QTime(0, 0, 1)));
    tishi().show();
    EXPECT_EQ(tishi().spSkinDateEdit1->date(), QDate(2016, 2, 27));
    EXPECT_TRUE(tishi().spSkinGroupBox1->isChecked()); // the tick stays from the last showing
    tishi().close();
}

} // namespace

namespace {

// The page's 制作电梯编号卡 opens the dialog for the elevator selected on the page, not another.
TEST_F(TishiFormTest, PageButtonMakesTheSelectedElevatorsCard)
{
    TDeviceinfo other = elevator();
    other.ConName = QStringLiteral("2号梯");
    other.conno = QStringLiteral("7");
    AddDevice(elevator());
    AddDevice(other);
    open();
    TElevatorPage& page = *main->elevatorPage;
    page.spSkinButton15Click();
    const QList<QListWidgetItem*> items = page.devinfolist->findItems(QStringLiteral("2号梯"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    page.devinfolist->setCurrentItem(items.first());
    dialogs.then([](QDialog& dialog) {
        static_cast<Ttishiform&>(dialog).spSkinButton1->click();
        return int(QDialog::Accepted);
    });
    page.spSkinButton25->click();
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.last().text, QStringLiteral("电梯编号卡制作成功!"));
    EXPECT_EQ(block(0)[5], 0x07);
    EXPECT_EQ(main->ProgressBar1->value(), 0);
}

} // namespace
