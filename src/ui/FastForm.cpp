// Dialog 快速制卡, and the never-shown 制作业主卡.
#include "FastForm.h"

#include "CardIO.h"
#include "Conversions.h"
#include "DataModule.h"
#include "DeviceRecords.h"
#include "ErrorGuard.h"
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

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace OwnerDialogSupport;

// SaveUser writes slot 0 on every successful save, whether or not an elevator was chosen.
Tlsdev fastlsdev;

namespace {

const QString Warning = QStringLiteral("警告");
const QString Hint = QStringLiteral("提示");

} // namespace

// Widgets are built in the initializer list, so every member is set before the layouts below use
// them.
TfastForm::TfastForm(TMainForm& main, QWidget* parent)
    : QDialog(parent), Yzicno(cardNoEdit()), YzName(namedEdit("YzName", 30)),
      spSkinComboBox1(named(new QComboBox, "spSkinComboBox1")), spSkinEdit2(namedEdit("spSkinEdit2")),
      spSkinEdit3(namedEdit("spSkinEdit3")), spSkinEdit1(namedEdit("spSkinEdit1")),
      yxqxz(tickedGroup("yxqxz", QStringLiteral("截止日期"))), yxdate(dateEdit("yxdate")),
      spSkinButton12(namedButton("spSkinButton12", QStringLiteral("写卡"))),
      spSkinButton10(namedButton("spSkinButton10", QStringLiteral("保存"))),
      spSkinButton1(namedButton("spSkinButton1", QStringLiteral("取消"))), m_main(main)
{
    setObjectName(QStringLiteral("fastForm"));
    setWindowTitle(QStringLiteral("快速制卡"));

    auto* basic = named(new QGroupBox(QStringLiteral("  基本信息")), "spSkinGroupBox2");
    auto* form = new QFormLayout(basic);
    form->addRow(QStringLiteral("* 卡        号："), Yzicno);
    form->addRow(QStringLiteral("姓        名："), YzName);

    spSkinComboBox1->setEditable(false);
    auto* floors = named(new QGroupBox(QStringLiteral("楼层设置")), "spSkinGroupBox1");
    auto* floorForm = new QFormLayout(floors);
    floorForm->addRow(QStringLiteral("电       梯："), spSkinComboBox1);
    auto* floorRow = new QHBoxLayout;
    // The three floor boxes appear in the order spSkinEdit2, spSkinEdit3, spSkinEdit1. SaveUser
    // reads them in the same order.
    for (QLineEdit* box : {spSkinEdit2, spSkinEdit3, spSkinEdit1}) {
        box->setFixedWidth(48);
        floorRow->addWidget(box);
        floorRow->addWidget(new QLabel(QStringLiteral(" 层")));
    }
    floorRow->addStretch();
    floorForm->addRow(floorRow);

    (new QFormLayout(yxqxz))->addRow(QStringLiteral("有效期至："), yxdate);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {spSkinButton12, spSkinButton10, spSkinButton1})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(floors);
    layout->addWidget(yxqxz);
    layout->addLayout(buttons);

    connect(spSkinButton12, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinButton12Click(); }));
    connect(spSkinButton10, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinButton10Click(); }));
    connect(spSkinButton1, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinButton1Click(); }));
}

void TfastForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only non-spontaneous shows reset the form: those the program triggers, not the window system
    // restoring the window. Un-minimizing therefore keeps what was typed.
    if (!event->spontaneous())
        ErrorGuard::run([this] { FormShow(); });
}

void TfastForm::FormShow()
{
    // Emptied first: should the database not be read, nothing of the owner before stays, and the
    // number edit shows its hint rather than a number nobody checked.
    Yzicno->setText(Yzicno->hint());
    YzName->clear();
    spSkinEdit2->clear();
    spSkinEdit3->clear();
    spSkinEdit1->clear();
    yxqxz->setChecked(false);
    yxdate->setDate(Clock::current().now().date());
    spSkinComboBox1->clear();
    // Every elevator is listed by name and the first one is chosen. With none, the index is -1, so
    // 写卡 asks for an elevator.
    for (const DeviceListRow& lift : LoadDevList())
        spSkinComboBox1->addItem(lift.name);
    spSkinComboBox1->setCurrentIndex(spSkinComboBox1->count() > 0 ? 0 : -1);
    int mode = 2;
    // The new number replaces the hint only after the elevators have loaded.
    Yzicno->setText(QString::number(GetNewUserCardNo(mode)));
}

// The check, the stored record and the card all use this one text, so they always agree.
QString TfastForm::cardNo() const { return limitedText(*Yzicno); }

bool TfastForm::SaveUser(bool forCard)
{
    // A refused card number ends the save before the floors are looked at.
    if (refuseCardNo(m_main.spsm1, cardNo()))
        return false;
    const QStringList boxes = {limitedText(*spSkinEdit2), limitedText(*spSkinEdit3),
                               limitedText(*spSkinEdit1)};
    // The boxes are joined, so only all three being empty counts as no floor; one filled box is
    // enough.
    if (boxes.join(QString()).isEmpty()) {
        m_main.spsm1.MessageDlg(QStringLiteral("楼层不能为空!"), Warning, MsgType::Warning, mbOK);
        return false;
    }
    FastOwner o;
    o.cardNo = plainCardNo(cardNo());
    o.name = limitedText(*YzName);
    o.dateLimit = yxqxz->isChecked();
    o.date = dateText(*yxdate);
    // Slot 1 carries the elevator's number and floor counts, as the wizard stores them.
    int top = FloorMaskItems;
    const QString name = spSkinComboBox1->currentText();
    if (!name.isEmpty()) {
        TDeviceinfo lift;
        GetDeviceInfo(name, lift);
        // Floor counts come from the elevator's ding (above ground) and dixia (below ground)
        // fields, passed through floorCountOf.
        top = floorCountOf(strToInt(lift.ding));
        const int under = floorCountOf(strToInt(lift.dixia));
        o.elevator = {name, lift.conno, QString::number(under), QString::number(top)};
    }
    const auto mask = fastFloorMask(boxes, top);
    // An empty result shows the 1-to-64 message and returns before anything is checked for the
    // card or stored.
    if (!mask) {
        m_main.spsm1.MessageDlg(QStringLiteral("楼层输入有误，请输入1到64之间且不高于电梯顶层的楼层!"), Warning,
                                MsgType::Warning, mbOK);
        return false;
    }
    o.floorMask = *mask;
    // The card check runs before SaveFastOwner, so a ConvertError from it leaves nothing saved and
    // fastlsdev unchanged.
    if (forCard)
        CheckFastOwnerCard(o);
    // Slot 0 of fastlsdev is overwritten with the chosen name, which may be empty, and the floor
    // mask.
    fastlsdev.devname[0] = name;
    fastlsdev.devlc[0] = *mask;
    // The owner is stored, shown, and then confirmed with a message.
    showNewOwner(m_main, SaveFastOwner(o));
    m_main.spsm1.MessageDlg(QStringLiteral("保存用户信息成功!"), Hint, MsgType::Information, mbOK);
    return true;
}

void TfastForm::spSkinButton12Click()
{
    // 写卡 needs an elevator in the box; 保存 does not.
    if (spSkinComboBox1->currentIndex() < 0) {
        m_main.spsm1.MessageDlg(QStringLiteral("请为用户添加可用电梯!"), Hint, MsgType::Information, mbOK);
        return;
    }
    if (!SaveUser(true))
        return;
    // The card is made only after SaveUser succeeded, using the same card number it stored.
    makeCardThenClose(*this, [this] {
        MainCardHost host(m_main);
        // As the box just said.
        MakeUserCard(host, plainCardNo(cardNo()),
                     StoredBefore{QStringLiteral("用户信息"), m_main.ownerPage->cardMadeLater()});
    });
}

void TfastForm::spSkinButton10Click()
{
    // A refused save keeps the dialog open with its entries; only success closes it with accept.
    if (SaveUser())
        accept();
}

void TfastForm::spSkinButton1Click() { reject(); }

// The card number box is read-only, so FormShow is what fills it.
TyezicForm::TyezicForm(QWidget* parent)
    : QDialog(parent), Yzicno(namedEdit("Yzicno", 20, CardNoHint)), YzTel(namedEdit("YzTel", 12)),
      YzName(namedEdit("YzName", 30)), YzAddress(namedEdit("YzAddress", 14)),
      spSkinButton1(namedButton("spSkinButton1", QStringLiteral("制作"))),
      spSkinButton2(namedButton("spSkinButton2", QStringLiteral("取消")))
{
    setObjectName(QStringLiteral("yezicForm"));
    setWindowTitle(QStringLiteral("制作业主卡"));
    Yzicno->setReadOnly(true);
    auto* owner = named(new QGroupBox(QStringLiteral("业主信息")), "spSkinGroupBox1");
    auto* form = new QFormLayout(owner);
    form->addRow(QStringLiteral("业主卡号："), Yzicno);
    form->addRow(QStringLiteral("业主电话："), YzTel);
    form->addRow(QStringLiteral("业主姓名："), YzName);
    form->addRow(QStringLiteral("业主地址："), YzAddress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(spSkinButton1);
    buttons->addWidget(spSkinButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(owner);
    layout->addLayout(buttons);
    connect(spSkinButton1, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinButton1Click(); }));
    connect(spSkinButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void TyezicForm::FormShow()
{
    // The boxes are filled only when a first owner record exists; otherwise they keep their text.
    if (const auto owner = DM4->yuserADO.findFirst()) {
        Yzicno->setText(owner->value(u"卡号"));
        YzName->setText(owner->value(u"姓名"));
        YzAddress->setText(owner->value(u"住址"));
        YzTel->setText(owner->value(u"电话"));
    }
}

void TyezicForm::spSkinButton1Click()
{
    Tiniinfo settings;
    GetIniInfo(settings);
    // The card number it would test is never set: no card is made and nothing is shown.
}
