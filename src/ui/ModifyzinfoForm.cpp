// Dialog 修改用户信息.
#include "ModifyzinfoForm.h"

#include "ElevatorSlotList.h"
#include "ErrorGuard.h"
#include "Forms.h"
#include "MainUnit.h"
#include "OwnerDialogSupport.h"
#include "OwnerPage.h"
#include "RegionalFormat.h"
#include "UserCardFlow.h"
#include "Widgets.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <utility>

using namespace OwnerDialogSupport;

namespace {

const QString Hint = QStringLiteral("提示");
// The stretch goes in first, so the buttons keep their given order against the right edge. The
// returned layout has no parent until the caller adds it to a page layout, which then owns it.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

} // namespace

// Every control is built in the initializer list, before userPage and floorPage lay them out.
// m_texts is built on m_unreadable, which works only because the header declares m_unreadable
// before m_texts; swapping those two members would hand m_texts an object not yet constructed.
TModifyzinfoForm::TModifyzinfoForm(TMainForm& main, QWidget* parent)
    : QDialog(parent), spSkinPageControl3(named(new QTabWidget, "spSkinPageControl3")),
      Yzicno(namedEdit("Yzicno")), YzName(namedEdit("YzName", 30)), YzAddress(namedEdit("YzAddress", 14)),
      YzTel(namedEdit("YzTel", 18)), csxz(tickedGroup("csxz", QStringLiteral("次数限制"))),
      yxcount(namedEdit("yxcount", 4)), yxqxz(tickedGroup("yxqxz", QStringLiteral("截止日期"))),
      yxdate(dateEdit("yxdate")), weekGB(tickedGroup("weekGB", QStringLiteral("星期和时段设置"))),
      Yzstime(timeEdit("Yzstime", QTime(0, 0))), Yzetime(timeEdit("Yzetime", QTime(0, 0))),
      Yzweek(named(new QListWidget, "Yzweek")),
      Yzbzinfo(memoEdit("Yzbzinfo")), NextPage(namedButton("NextPage", QStringLiteral("下一页"))),
      Cancel(namedButton("Cancel", QStringLiteral("取消"))), kzqListView(named(new QListWidget, "kzqListView")),
      spSkinButton7(namedButton("spSkinButton7", QStringLiteral("添加电梯"))),
      spSkinButton8(namedButton("spSkinButton8", QStringLiteral("修改楼层"))),
      ClearFloor(namedButton("ClearFloor", QStringLiteral("删除电梯"))),
      devpassctr(tickedGroup("devpassctr", QStringLiteral("密码乘梯"))), spSkinEditpass(namedEdit("spSkinEditpass")),
      spSkinButton1(namedButton("spSkinButton1", QStringLiteral("保存"))),
      spSkinButton3(namedButton("spSkinButton3", QStringLiteral("写卡"))),
      spSkinButton2(namedButton("spSkinButton2", QStringLiteral("取消"))), m_main(main), m_host(main),
      m_unreadable(this), m_texts(m_unreadable)
{
    setObjectName(QStringLiteral("ModifyzinfoForm"));
    setWindowTitle(QStringLiteral("修改用户信息"));
    // The user page must stay tab 0 and the floor page tab 1: FormShow returns to index 0 and
    // NextPageClick moves to index 1.
    spSkinPageControl3->addTab(userPage(), QStringLiteral("用户信息"));
    spSkinPageControl3->addTab(floorPage(), QStringLiteral("楼层设置"));
    (new QVBoxLayout(this))->addWidget(spSkinPageControl3);
    connectControls();
}

QWidget* TModifyzinfoForm::userPage()
{
    Yzicno->setReadOnly(true);
    // Seven rows of 20 pixels, the size hint addWeekDays gives each day, plus 6 makes 146, so
    // every day shows without a scroll bar.
    Yzweek->setFixedHeight(7 * 20 + 6);

    auto* details = named(new QGroupBox(QStringLiteral("详细信息")), "spSkinGroupBox2");
    // This also fills Yzweek with its seven days. showOwner indexes them 0 to 6, so the layout has
    // to be built before the first showing.
    layOutOwnerFields(*details, QStringLiteral("卡        号："), Yzicno, ownerFields(),
                      QStringLiteral("星期限制："));
    auto* memo = named(new QGroupBox(QStringLiteral("备注信息")), "spSkinGroupBox4");
    (new QVBoxLayout(memo))->addWidget(Yzbzinfo);

    auto* left = new QVBoxLayout;
    left->addWidget(details);
    left->addWidget(csxz);
    left->addWidget(yxqxz);
    left->addWidget(memo, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(weekGB, 1, Qt::AlignTop);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(columns, 1);
    layout->addLayout(buttonRow({NextPage, Cancel}));
    return page;
}

QWidget* TModifyzinfoForm::floorPage()
{
    // 修改楼层 and 删除电梯 each act on one current item, so only one elevator can be selected.
    kzqListView->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* lifts = named(new QGroupBox(QStringLiteral("可用电梯列表")), "spSkinExPanel1");
    auto* liftLayout = new QHBoxLayout(lifts);
    liftLayout->addWidget(kzqListView, 1);
    auto* liftButtons = new QVBoxLayout;
    for (QPushButton* b : {spSkinButton7, spSkinButton8, ClearFloor})
        liftButtons->addWidget(b);
    liftButtons->addStretch();
    liftLayout->addLayout(liftButtons);
    (new QFormLayout(devpassctr))->addRow(QStringLiteral("输入4位密码："), spSkinEditpass);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lifts, 1);
    layout->addWidget(devpassctr);
    layout->addLayout(buttonRow({spSkinButton1, spSkinButton3, spSkinButton2}));
    return page;
}

void TModifyzinfoForm::connectControls()
{
    // Each handler runs inside ErrorGuard::guarded, so an error raised by a click goes to the
    // guard and does not leave Qt's signal dispatch.
    const auto on = [this](QPushButton* button, void (TModifyzinfoForm::*handler)()) {
        connect(button, &QPushButton::clicked, this, ErrorGuard::guarded([this, handler] { (this->*handler)(); }));
    };
    on(NextPage, &TModifyzinfoForm::NextPageClick);
    on(Cancel, &TModifyzinfoForm::CancelClick);
    // The page-2 取消 button is wired to spSkinButton6Click. That handler rejects, just as
    // CancelClick does on page 1.
    on(spSkinButton2, &TModifyzinfoForm::spSkinButton6Click);
    on(spSkinButton7, &TModifyzinfoForm::spSkinButton7Click);
    on(spSkinButton8, &TModifyzinfoForm::spSkinButton8Click);
    on(ClearFloor, &TModifyzinfoForm::ClearFloorClick);
    on(spSkinButton1, &TModifyzinfoForm::spSkinButton1Click);
    on(spSkinButton3, &TModifyzinfoForm::spSkinButton3Click);
}

void TModifyzinfoForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a showing the program asked for, such as showModal, reloads the owner. A spontaneous
    // one, such as a window restored by the system, must not: FormShow would find m_read empty,
    // set m_rowId to -1 and refuse the save of edits already made.
    if (!event->spontaneous())
        ErrorGuard::run([this] { FormShow(); });
}

bool TModifyzinfoForm::editOwner()
{
    // Read before the dialog is shown: an owner that cannot be read, or is not there, never opens
    // as an empty one.
    EditedOwner owner = LoadOwnerForEdit(EditCardNo, EditRowId);
    // A negative row id is how LoadOwnerForEdit reports that no owner was found. A read failure
    // does not come back here: it propagates to the caller's guard.
    if (owner.rowId < 0) {
        m_main.spsm1.MessageDlg(QStringLiteral("未找到此用户信息!"), Hint, MsgType::Information, mbOK);
        return false;
    }
    // m_read is filled before showModal so that FormShow, run from showEvent, can take it. The
    // scope guard empties it on every exit, including an error out of showModal.
    m_read = std::move(owner);
    const auto forget = qScopeGuard([this] { m_read.reset(); });
    // showModal blocks until the dialog closes, and the result is true whether the operator saved
    // or cancelled.
    m_main.dialogs().showModal(*this);
    return true;
}

void TModifyzinfoForm::FormShow()
{
    spSkinPageControl3->setCurrentIndex(0);
    // Everything is loaded anew, so nothing of the owner edited before can be saved into this one.
    // A showing that editOwner did not start has no owner: saving is refused.
    m_rowId = -1;
    m_unreadable.reset();
    m_texts.reset();
    // The exchange empties m_read, so the owner read by editOwner feeds exactly one showing.
    const std::optional<EditedOwner> read = std::exchange(m_read, std::nullopt);
    if (!read)
        return;
    const EditedOwner& owner = *read;
    showOwner(owner);
    // lsdev is shared with the floor dialog, which edits a slot's floors in place. It is taken
    // from the owner here and stored by SaveM.
    lsdev = owner.lifts;
    ElevatorSlotList::fill(*kzqListView, lsdev);
    // m_rowId is set only after every control is filled. If showing fails partway, it stays -1 and
    // SaveM refuses.
    m_rowId = owner.rowId;
    // All unreadable stored limits are announced together, once the fields are filled.
    m_unreadable.announce(m_main.spsm1);
}

void TModifyzinfoForm::showOwner(const EditedOwner& owner)
{
    const NewOwner& o = owner.fields;
    // field is the name given to the operator; column is the key of the stored bytes in
    // owner.bytes. They differ for the address (地址 and 住址) and the PIN (密码乘梯 and PassNew).
    const auto show = [&](auto* edit, const char* field, const QString& stored, const char* column) {
        m_texts.show(edit, QString::fromUtf8(field), stored, owner.bytes.value(QString::fromUtf8(column)));
    };
    show(Yzicno, "卡号", o.cardNo, "卡号");
    show(YzName, "姓名", o.name, "姓名");
    show(YzAddress, "地址", o.address, "住址");
    show(YzTel, "电话", o.tel, "电话");
    csxz->setChecked(o.countLimit);
    // The stored count is registered with m_texts only while its limit is on. With the limit off,
    // its text is simply put into the edit.
    if (o.countLimit)
        show(yxcount, "有效次数", o.count, "有效次数");
    else
        yxcount->setText(o.count);
    yxqxz->setChecked(o.dateLimit);
    // A limit that is off comes with the defaults, which always read; a stored one the edits cannot
    // show is named when the dialog opens and left unset, never replaced by a value of our own. A
    // stored one they show comes back as it was written while the operator leaves it alone.
    const QDate today = Clock::current().now().date();
    // A readable date goes into the edit even with the limit off. Only with the limit on is the
    // stored text registered, so an untouched edit gives it back exactly as written.
    if (const auto date = RegionalFormat::parseShortDate(o.date)) {
        yxdate->setDate(*date);
        if (o.dateLimit)
            m_texts.shown(yxdate, o.date);
    } else {
        m_unreadable.leaveUnset(yxdate, QStringLiteral("有效期至"), o.date, today);
    }
    weekGB->setChecked(o.weekLimit);
    // stored refers to members of o, which outlive the loop. offered, 01:00 for the start and
    // 23:59:59 for the end, is handed to leaveUnset when the stored text does not parse.
    const struct {
        QTimeEdit* edit;
        const char* field;
        const QString& stored;
        QTime offered;
    } times[] = {{Yzstime, "起始时间", o.startTime, QTime(1, 0)}, {Yzetime, "截止时间", o.endTime, QTime(23, 59, 59)}};
    for (const auto& t : times) {
        if (const auto time = RegionalFormat::parseLongTime(t.stored)) {
            t.edit->setTime(*time);
            if (o.weekLimit)
                m_texts.shown(t.edit, t.stored);
        } else {
            m_unreadable.leaveUnset(t.edit, QString::fromUtf8(t.field), t.stored, t.offered);
        }
    }
    // This relies on the seven items addWeekDays made. days[0] is 星期一.
    for (int i = 0; i < 7; ++i)
        Yzweek->item(i)->setCheckState(o.days[size_t(i)] ? Qt::Checked : Qt::Unchecked);
    show(Yzbzinfo, "备注信息", o.memo, "备注信息");
    show(spSkinEditpass, "密码乘梯", o.pin, "PassNew");
    devpassctr->setChecked(o.pinOn);
}

// The braced values must follow the member order of OwnerFields (name, address, tel, the three
// groups, count, date, start, end, days, memo), or each control lands in the wrong field.
OwnerFields TModifyzinfoForm::ownerFields() const
{
    return {YzName, YzAddress, YzTel, csxz, yxqxz, weekGB,
            yxcount, yxdate, Yzstime, Yzetime, Yzweek, Yzbzinfo};
}

// readOwnerFields leaves the card number and PIN empty, so they are taken from m_texts here.
// Passing m_texts makes any untouched field return its stored text.
NewOwner TModifyzinfoForm::shownOwner() const
{
    NewOwner o = readOwnerFields(ownerFields(), &m_texts);
    o.cardNo = m_texts.text(*Yzicno);
    o.pinOn = devpassctr->isChecked();
    o.pin = m_texts.text(*spSkinEditpass);
    return o;
}

void TModifyzinfoForm::NextPageClick() { spSkinPageControl3->setCurrentIndex(1); }

void TModifyzinfoForm::CancelClick() { reject(); }

void TModifyzinfoForm::spSkinButton6Click() { reject(); }

void TModifyzinfoForm::spSkinButton7Click()
{
    ElevatorSlotList::addElevator(m_main, *kzqListView, QStringLiteral("不能再添加电梯,数量已达到上限值!"));
}

void TModifyzinfoForm::spSkinButton8Click()
{
    QListWidgetItem* item = kzqListView->currentItem();
    // An item can be current without being selected, for example after a removal. Only a selected
    // one counts.
    if (!item || !item->isSelected()) {
        m_main.spSkinMessage1.MessageDlg(QStringLiteral("请选中一部电梯!"), Hint, MsgType::Warning, mbOK);
        return;
    }
    // The highest slot of that name. An item whose slot was freed with another of the same name
    // has none: the floor dialog must not open on the slot edited before.
    CurDevIndex = 0;
    for (int n = Tlsdev::Slots; n >= 1 && CurDevIndex == 0; --n)
        if (lsdev.devname[size_t(n - 1)] == item->text())
            CurDevIndex = n;
    if (CurDevIndex != 0 && ModlcForm)
        m_main.dialogs().showModal(*ModlcForm);
}

void TModifyzinfoForm::ClearFloorClick()
{
    QListWidgetItem* item = kzqListView->currentItem();
    if (!item || !item->isSelected())
        return;
    // Only 是 removes the elevator; any other answer leaves the list as it is.
    if (m_main.spSkinMessage1.MessageDlg(QStringLiteral("确认要删除选中的电梯吗?"), Hint, MsgType::Information,
                                         mbYesNo) == mrYes)
        ElevatorSlotList::removeSelected(*kzqListView);
}

bool TModifyzinfoForm::hasElevator()
{
    // The check reads the list shown, not lsdev.
    if (kzqListView->count() > 0)
        return true;
    m_main.spsm1.MessageDlg(QStringLiteral("请为此用户添加可用电梯!"), Hint, MsgType::Information, mbOK);
    return false;
}

bool TModifyzinfoForm::SaveM(bool forCard)
{
    // m_rowId is -1 when the last showing did not load an owner.
    if (m_rowId < 0) {
        m_main.spsm1.MessageDlg(QStringLiteral("未找到此用户信息，无法保存!"), Hint, MsgType::Information, mbOK);
        return false;
    }
    // A stored limit that the edits could not show, and that is still unset, blocks the save. Its
    // message comes from m_unreadable.
    if (m_unreadable.refuseUnset(m_main.spsm1))
        return false;
    const NewOwner owner = shownOwner();
    // checkOwnerLimits returns the refusal text, or nothing when every limit can be stored.
    if (const auto refusal = checkOwnerLimits(owner)) {
        m_main.spsm1.MessageDlg(*refusal, QStringLiteral("警告"), MsgType::Warning, mbOK);
        return false;
    }
    if (forCard)
        CheckOwnerEditCard(m_rowId, owner, lsdev);
    // False means the owner row is no longer there, so the same message as for a missing owner is
    // shown.
    if (!SaveOwnerEdit(m_rowId, owner, lsdev)) {
        m_main.spsm1.MessageDlg(QStringLiteral("未找到此用户信息，无法保存!"), Hint, MsgType::Information, mbOK);
        return false;
    }
    m_main.spsm1.MessageDlg(QStringLiteral("修改用户信息成功!"), Hint, MsgType::Information, mbOK);
    // accept closes the dialog, so editOwner returns only after the success message.
    accept();
    return true;
}

void TModifyzinfoForm::spSkinButton1Click()
{
    if (hasElevator())
        SaveM();
}

void TModifyzinfoForm::spSkinButton3Click()
{
    // A failure inside either step goes to the error guard, so the operator learns whether a card
    // was written.
    if (!hasElevator() || !SaveM(true))
        return;
    // As the box just said; the row just saved, even beside a twin number.
    MakeUserCardOfRow(m_host, m_rowId,
                      StoredBefore{QStringLiteral("用户信息的修改"), m_main.ownerPage->cardMadeLater()});
}
