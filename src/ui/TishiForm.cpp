// Dialog 制作电梯编号卡.
#include "TishiForm.h"

#include "DevNoCard.h"
#include "DeviceRecords.h"
#include "ErrorGuard.h"
#include "MainUnit.h"
#include "OwnerDialogSupport.h"
#include "RegionalFormat.h"
#include "Widgets.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

// Builds the calibrate-clock group, the date and time edits and the two buttons, and starts Timer1
// here, so the time edit follows the clock from construction on.
Ttishiform::Ttishiform(TMainForm& main, QWidget* parent)
    : CardHostDialog(main, parent),
      spSkinGroupBox1(named(new QGroupBox(QStringLiteral("校准时钟")), "spSkinGroupBox1")),
      spSkinDateEdit1(OwnerDialogSupport::dateEdit("spSkinDateEdit1")),
      spSkinTimeEdit1(OwnerDialogSupport::timeEdit("spSkinTimeEdit1", QTime(0, 0))), Timer1(named(new QTimer(this), "Timer1")),
      spSkinButton1(namedButton("spSkinButton1", QStringLiteral("制作"))),
      spSkinButton2(namedButton("spSkinButton2", QStringLiteral("取消")))
{
    setObjectName(QStringLiteral("tishiform"));
    setWindowTitle(QStringLiteral("制作电梯编号卡"));

    spSkinGroupBox1->setCheckable(true);
    // The group starts unticked; its tick goes into DevNoClock when the card is made.
    spSkinGroupBox1->setChecked(false);
    spSkinDateEdit1->setDate(Clock::current().now().date());
    spSkinDateEdit1->setMinimumWidth(140);
    spSkinTimeEdit1->setMinimumWidth(140);
    // Filled once now, because the first timer tick comes a second later.
    Timer1Timer();

    auto* clock = new QGridLayout(spSkinGroupBox1);
    clock->addWidget(new QLabel(QStringLiteral("系统日期")), 0, 0);
    clock->addWidget(spSkinDateEdit1, 0, 1);
    clock->addWidget(new QLabel(QStringLiteral("系统时间")), 1, 0);
    clock->addWidget(spSkinTimeEdit1, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(spSkinButton1);
    buttons->addWidget(spSkinButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("若需要校准时间，")));
    layout->addWidget(new QLabel(QStringLiteral("请勾选校准时钟后单击制作！")));
    layout->addWidget(spSkinGroupBox1);
    layout->addLayout(buttons);

    // Errors thrown in the handlers go to the ErrorGuard handler, which installErrorBox sets to
    // show an error box.
    connect(spSkinButton1, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinButton1Click(); }));
    connect(spSkinButton2, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinButton2Click(); }));
    // The time box follows the clock all the time, shown or not.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, ErrorGuard::guarded([this] { Timer1Timer(); }));
    Timer1->start();
}

void Ttishiform::setSelectedElevator(SelectedElevator selected) { m_selected = std::move(selected); }

void Ttishiform::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A card made on a later day than the start-up must not set the controller a day wrong; the
    // operator may still choose another date while the dialog is open.
    if (!event->spontaneous())
        spSkinDateEdit1->setDate(Clock::current().now().date());
}

void Ttishiform::Timer1Timer() { spSkinTimeEdit1->setTime(Clock::current().now().time()); }

void Ttishiform::spSkinButton1Click()
{
    // The progress is reset first, even when no elevator is selected and nothing else happens.
    m_main.operationView().setProgress(0);
    const QString name = m_selected ? m_selected() : QString();
    // Without a selector or with an empty name, the dialog stays open and no card is made.
    if (name.isEmpty())
        return;
    const DevNoClock clock{spSkinGroupBox1->isChecked(), OwnerDialogSupport::dateText(*spSkinDateEdit1),
                           OwnerDialogSupport::timeText(*spSkinTimeEdit1)};
    // The device record is passed as a function, so GetDeviceInfo runs only if MakeDevNoCard calls
    // it.
    const auto device = [&name] {
        TDeviceinfo info;
        GetDeviceInfo(name, info);
        return info;
    };
    MakeDevNoCard(m_host, device, clock);
    // Reached only when MakeDevNoCard returns; if it throws, the dialog stays open and the guard
    // reports the error.
    close();
}

void Ttishiform::spSkinButton2Click() { close(); }
