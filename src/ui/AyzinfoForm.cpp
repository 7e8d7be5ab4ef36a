// Dialog 添加用户信息.
#include "AyzinfoForm.h"

#include "ElevatorSlotList.h"
#include "ErrorGuard.h"
#include "Forms.h"
#include "HintEdit.h"
#include "InputLimit.h"
#include "MainCardHost.h"
#include "MainUnit.h"
#include "NewOwner.h"
#include "OwnerDialogSupport.h"
#include "OwnerPage.h"
#include "OwnerRecords.h"
#include "RegionalFormat.h"
#include "UserCardFlow.h"
#include "Widgets.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace OwnerDialogSupport;

namespace {

// Captions for the message boxes below: Warning titles the refusals and Hint titles the
// confirmations and prompts.
const QString Warning = QStringLiteral("警告");
const QString Hint = QStringLiteral("提示");

} // namespace

// Every control is created in the initializer list, so the two page builders only lay them out and
// never create the fields the rest of the dialog reads.
TAyzinfoForm::TAyzinfoForm(TMainForm& main, QWidget* parent)
    : QDialog(parent), PControl3(named(new QStackedWidget, "PControl3")), Yzicno(cardNoEdit()),
      YzName(namedEdit("YzName", 30)), YzAddress(namedEdit("YzAddress", 14)), YzTel(namedEdit("YzTel", 12)),
      csxz(tickedGroup("csxz", QStringLiteral("次数限制"))), yxcount(digitsEdit("yxcount", 4)),
      yxqxz(tickedGroup("yxqxz", QStringLiteral("截止日期"))), yxdate(dateEdit("yxdate")),
      weekGB(tickedGroup("weekGB", QStringLiteral("星期和时段设置"))), Yzstime(timeEdit("Yzstime", QTime(1, 0, 0))),
      Yzetime(timeEdit("Yzetime", QTime(23, 59, 0))), Yzweek(named(new QListWidget, "Yzweek")),
      Yzbzinfo(memoEdit("Yzbzinfo")),
      spSkinButton2(namedButton("spSkinButton2", QStringLiteral("下一页"))),
      spSkinButton1(namedButton("spSkinButton1", QStringLiteral("取消"))),
      kzqListView(named(new QListWidget, "kzqListView")),
      spSkinButton7(namedButton("spSkinButton7", QStringLiteral("添加电梯"))),
      spSkinButton9(namedButton("spSkinButton9", QStringLiteral("删除电梯"))),
      devpassctr(tickedGroup("devpassctr", QStringLiteral("密码乘梯"))),
      spSkinEditPass(namedEdit("spSkinEditPass")),
      spSkinButton3(namedButton("spSkinButton3", QStringLiteral("上一页"))),
      spSkinButton5(namedButton("spSkinButton5", QStringLiteral("保存"))),
      spSkinButton4(namedButton("spSkinButton4", QStringLiteral("写卡"))),
      spSkinButton6(namedButton("spSkinButton6", QStringLiteral("取消"))), m_main(main)
{
    setObjectName(QStringLiteral("AyzinfoForm"));
    setWindowTitle(QStringLiteral("添加用户信息"));
    // The order fixes the indexes: page 1 is index 0 and page 2 is index 1, which FormShow, 下一页
    // and 上一页 switch between.
    PControl3->addWidget(buildOwnerPage());
    PControl3->addWidget(buildFloorPage());
    (new QVBoxLayout(this))->addWidget(PControl3);
    connectControls();
}

QWidget* TAyzinfoForm::buildOwnerPage()
{
    auto* page = named(new QWidget, "spSkinTabSheet1");
    auto* basic = named(new QGroupBox(QStringLiteral("  基本信息")), "spSkinGroupBox2");
    layOutOwnerFields(*basic, QStringLiteral("* 卡        号："), Yzicno, ownerFields(),
                      QStringLiteral("选择星期："));
    // Seven columns: the days in one row.
    Yzweek->setFlow(QListView::LeftToRight);
    // Seven cells of 76 pixels, plus 8 for the frame, give a minimum width of 540, so all seven
    // days fit in one row without scrolling.
    Yzweek->setGridSize(QSize(76, 24));
    Yzweek->setFixedHeight(32);
    Yzweek->setMinimumWidth(7 * 76 + 8);
    // Days are chosen only by their tick (spSkinButton2Click and readOwnerFields go by check
    // state), so a selection would mean nothing.
    Yzweek->setSelectionMode(QAbstractItemView::NoSelection);

    auto* memo = named(new QGroupBox(QStringLiteral("备注信息")), "bbzinfo");
    (new QVBoxLayout(memo))->addWidget(Yzbzinfo);
    Yzbzinfo->setFixedHeight(60);

    auto* limits = new QHBoxLayout;
    limits->addWidget(csxz);
    limits->addWidget(yxqxz);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(spSkinButton2);
    buttons->addWidget(spSkinButton1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(basic);
    layout->addLayout(limits);
    layout->addWidget(weekGB);
    layout->addWidget(memo);
    layout->addLayout(buttons);
    return page;
}

QWidget* TAyzinfoForm::buildFloorPage()
{
    auto* page = named(new QWidget, "spSkinTabSheet2");
    auto* panel = named(new QGroupBox(QStringLiteral("可用电梯列表")), "spSkinExPanel1");
    (new QVBoxLayout(panel))->addWidget(kzqListView);
    // One elevator at a time: removeSelected and spSkinButton8Click act on the single current
    // item.
    kzqListView->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* liftButtons = new QVBoxLayout;
    liftButtons->addWidget(spSkinButton7);
    liftButtons->addWidget(spSkinButton9);
    liftButtons->addStretch();
    auto* lifts = new QHBoxLayout;
    lifts->addWidget(panel, 1);
    lifts->addLayout(liftButtons);
    (new QFormLayout(devpassctr))->addRow(QStringLiteral("输入4位密码："), spSkinEditPass);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {spSkinButton3, spSkinButton5, spSkinButton4, spSkinButton6})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(lifts, 1);
    layout->addWidget(devpassctr);
    layout->addLayout(buttons);
    return page;
}

QString TAyzinfoForm::cardNo() const { return limitedText(*Yzicno); }

OwnerFields TAyzinfoForm::ownerFields() const
{
    return {YzName, YzAddress, YzTel, csxz, yxqxz, weekGB,
            yxcount, yxdate, Yzstime, Yzetime, Yzweek, Yzbzinfo};
}

void TAyzinfoForm::connectControls()
{
    const auto on = [this](QPushButton* button, auto handler) {
        connect(button, &QPushButton::clicked, this, ErrorGuard::guarded([this, handler] { (this->*handler)(); }));
    };
    on(spSkinButton2, &TAyzinfoForm::spSkinButton2Click);
    on(spSkinButton3, &TAyzinfoForm::spSkinButton3Click);
    // The page-1 取消 shares the page-2 handler, so both cancel buttons reject the dialog.
    on(spSkinButton1, &TAyzinfoForm::spSkinButton6Click);
    on(spSkinButton6, &TAyzinfoForm::spSkinButton6Click);
    on(spSkinButton7, &TAyzinfoForm::spSkinButton7Click);
    on(spSkinButton9, &TAyzinfoForm::spSkinButton9Click);
    on(spSkinButton5, &TAyzinfoForm::spSkinButton5Click);
    on(spSkinButton4, &TAyzinfoForm::spSkinButton4Click);
    // Lets a press in yxcount reach eventFilter, which clears the card number's hint.
    yxcount->installEventFilter(this);
}

bool TAyzinfoForm::eventFilter(QObject* watched, QEvent* event)
{
    // The press is handled in addition to the base filter, whose result is returned, so yxcount
    // still receives it.
    if (watched == yxcount && event->type() == QEvent::MouseButtonPress)
        ErrorGuard::run([this] { yxcountMouseDown(); });
    return QDialog::eventFilter(watched, event);
}

void TAyzinfoForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows made by the program reset the form; a spontaneous show from the window system,
    // such as a restore from minimized, keeps what was typed.
    if (!event->spontaneous())
        ErrorGuard::run([this] { FormShow(); });
}

void TAyzinfoForm::FormShow()
{
    // Emptied first: should the database not be read, nothing of the owner before stays, and the
    // number edit shows its hint rather than a number nobody checked.
    Yzicno->setText(Yzicno->hint());
    YzTel->clear();
    YzName->clear();
    YzAddress->clear();
    csxz->setChecked(false);
    yxqxz->setChecked(false);
    weekGB->setChecked(false);
    Yzbzinfo->clear();
    kzqListView->clear();
    yxcount->setText(QStringLiteral("0"));
    // A new owner's end date starts at today.
    yxdate->setDate(Clock::current().now().date());
    // lsdev is emptied together with kzqListView, so the elevators and floors of the previous
    // owner cannot reach SaveNewOwner.
    for (int i = 0; i < Tlsdev::Slots; ++i) {
        lsdev.devname[size_t(i)].clear();
        lsdev.devlc[size_t(i)].clear();
    }
    devpassctr->setChecked(false);
    // Every new owner starts on page 1.
    PControl3->setCurrentIndex(0);
    // The day ticks, the two times and the PIN keep what the previous owner left.
    int mode = 2;
    // Runs last: should GetNewUserCardNo throw, FormShow stops inside ErrorGuard::run and the edit
    // keeps the hint set above.
    Yzicno->setText(QString::number(GetNewUserCardNo(mode)));
}

// Page 2 opens only after the day ticks, the card number and the count have passed, in that order.
void TAyzinfoForm::spSkinButton2Click()
{
    bool anyDay = false;
    for (int i = 0; i < Yzweek->count(); ++i)
        anyDay = anyDay || Yzweek->item(i)->checkState() == Qt::Checked;
    // With weekGB unticked no day is needed; with it ticked and all seven days unchecked, the step
    // is refused.
    if (weekGB->isChecked() && !anyDay) {
        m_main.spsm1.MessageDlg(QStringLiteral("星期选项请至少勾选一天!"), Warning, MsgType::Warning, mbOK);
        return;
    }
    // A refused number keeps page 1 shown, and the message comes from refuseCardNo itself.
    if (refuseCardNo(m_main.spsm1, cardNo()))
        return;
    // A ticked count limit needs its count, or the card could not be built after the owner is stored.
    if (csxz->isChecked() && limitedText(*yxcount).isEmpty()) {
        m_main.spsm1.MessageDlg(QStringLiteral("有效次数不能为空，请重新填写!"), Warning, MsgType::Warning, mbOK);
        return;
    }
    PControl3->setCurrentIndex(1);
}

void TAyzinfoForm::spSkinButton3Click() { PControl3->setCurrentIndex(0); }

void TAyzinfoForm::spSkinButton6Click() { reject(); }

void TAyzinfoForm::spSkinButton7Click()
{
    ElevatorSlotList::addElevator(m_main, *kzqListView, QStringLiteral("不能再添加电梯,个数已达到上限值!"));
}

void TAyzinfoForm::spSkinButton9Click()
{
    if (!ElevatorSlotList::removeSelected(*kzqListView))
        m_main.spsm1.MessageDlg(QStringLiteral("请选择一部电梯"), Hint, MsgType::Information, mbOK);
}

// Every refusal comes before anything is stored, and CheckNewOwnerCard runs before SaveNewOwner,
// so a refused or failing save leaves nothing behind.
bool TAyzinfoForm::SaveUser(bool forCard)
{
    // The number was checked on page 1; another owner may have taken it since.
    if (refuseCardNo(m_main.spsm1, cardNo()))
        return false;
    const QString pin = limitedText(*spSkinEditPass);
    // Exactly four ASCII digits: "0123" passes, while "123", "12345" and "12a4" are refused. The
    // PIN is checked only while devpassctr is ticked, but it is copied into o.pin either way.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (devpassctr->isChecked() && !fourDigits.match(pin).hasMatch()) {
        m_main.spsm1.MessageDlg(QStringLiteral("请输入4位数字密码!"), Warning, MsgType::Warning, mbOK);
        return false;
    }
    NewOwner o = readOwnerFields(ownerFields());
    // plainCardNo is also applied when the card is made, so the stored number and the written
    // number come from the same conversion.
    o.cardNo = plainCardNo(cardNo());
    o.pinOn = devpassctr->isChecked();
    o.pin = pin;
    if (forCard)
        CheckNewOwnerCard(o, lsdev);
    // Should SaveNewOwner throw, the success box is not shown and no result is returned; the
    // exception goes on to the click's guard.
    showNewOwner(m_main, SaveNewOwner(o, lsdev));
    m_main.spsm1.MessageDlg(QStringLiteral("保存用户信息成功!"), Hint, MsgType::Information, mbOK);
    return true;
}

void TAyzinfoForm::spSkinButton5Click()
{
    // The dialog closes only on success; after a refusal it stays open with the input kept.
    if (SaveUser())
        accept();
}

void TAyzinfoForm::spSkinButton4Click()
{
    // Only 写卡 needs an elevator; 保存 stores an owner with none.
    if (kzqListView->count() == 0) {
        m_main.spsm1.MessageDlg(QStringLiteral("请为用户添加可用电梯!"), Hint, MsgType::Information, mbOK);
        return;
    }
    // forCard makes SaveUser check that the card can carry the values before it stores the owner.
    if (!SaveUser(true))
        return;
    // The owner is stored by now; the lambda only writes the card, through a MainCardHost made for
    // this call.
    makeCardThenClose(*this, [this] {
        MainCardHost host(m_main);
        // As the box just said.
        MakeUserCard(host, plainCardNo(cardNo()),
                     StoredBefore{QStringLiteral("用户信息"), m_main.ownerPage->cardMadeLater()});
    });
}

void TAyzinfoForm::spSkinButton8Click()
{
    // Does nothing without a current elevator or while floorsetForm is null.
    if (kzqListView->currentItem() && floorsetForm)
        m_main.dialogs().showModal(*floorsetForm);
}

void TAyzinfoForm::yxcountMouseDown()
{
    // Clears only while the hint is shown, so a number already in the edit stays.
    if (Yzicno->text() == Yzicno->hint())
        Yzicno->clear();
}
