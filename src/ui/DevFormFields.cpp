// Controls of the elevator dialogs.
#include "DevFormFields.h"

#include "Conversions.h"
#include "InputLimit.h"
#include "UnreadableFields.h"
#include "Widgets.h"

#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The names of the dynamic properties each spin box carries, so that show() can read a box's
// typing limit, design value and label from the box itself.
const char* const TypingMax = "typingMax";
const char* const Design = "design";
const char* const Label = "label";

QSpinBox* spin(const char* objectName, int max, int design)
{
    auto* box = named(new QSpinBox, objectName);
    box->setProperty(TypingMax, max);
    box->setProperty(Design, design);
    // The range is set before the value: with QSpinBox's default range of 0 to 99, the 120 of
    // fkldtime would otherwise be clamped to 99.
    box->setRange(1, max);
    box->setSingleStep(1);
    box->setValue(design);
    return box;
}

// A spin box followed by "秒".
QWidget* seconds(QSpinBox* box)
{
    // The box and its unit share one field of the form; the stretch keeps the box at its own
    // width.
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(box);
    row->addWidget(new QLabel(QStringLiteral("秒")));
    row->addStretch();
    return w;
}

} // namespace

// Every time box starts at its design value (5, 1, 5 and 120 seconds); the floor boxes start with
// the texts 4, 56 and 1.
DevFormFields::DevFormFields(QDialog& dialog, const QString& kzqtimeLabel, bool marked)
    : devNo(namedEdit("devNo", 20)), devname(namedEdit("devname", 40)), sxtime(spin("sxtime", 250, 5)),
      dxtime(spin("dxtime", 250, 1)), kzqtime(spin("kzqtime", 250, 5)), fkldtime(spin("fkldtime", 240, 120)),
      spSkinEdit1(namedEdit("spSkinEdit1", AnyLength, QStringLiteral("4"))),
      spSkinEdit2(namedEdit("spSkinEdit2", AnyLength, QStringLiteral("56"))),
      spSkinEdit3(namedEdit("spSkinEdit3", AnyLength, QStringLiteral("1"))),
      spSkinSpeedButton1(namedButton("spSkinSpeedButton1", QStringLiteral("保存"))),
      spSkinSpeedButton2(namedButton("spSkinSpeedButton2", QStringLiteral("取消")))
{
    const QString mark = marked ? QStringLiteral("* ") : QString();
    auto* ids = new QFormLayout;
    ids->addRow(mark + QStringLiteral("电梯编号："), devNo);
    ids->addRow(mark + QStringLiteral("电梯名称："), devname);

    auto* times = named(new QGroupBox(QStringLiteral("响应时间设置")), "spSkinExPanel1");
    auto* timeForm = new QFormLayout(times);
    // kzqtimeLabel is the only label that the caller sets.
    const std::pair<QSpinBox*, QString> timeRows[] = {{sxtime, QStringLiteral("授权楼层开放时间")},
                                                      {dxtime, QStringLiteral("自动选层按下时间")},
                                                      {kzqtime, kzqtimeLabel},
                                                      {fkldtime, QStringLiteral("访客联动等待时间")}};
    for (const auto& [box, label] : timeRows) {
        // The label is kept on the box so that show() can name the box when its stored text is not
        // a number.
        box->setProperty(Label, label);
        timeForm->addRow(label, seconds(box));
    }

    auto* floors = named(new QGroupBox(QStringLiteral("楼层信息")), "spSkinGroupBox1");
    auto* floorForm = new QFormLayout(floors);
    floorForm->addRow(QStringLiteral("地下楼层"), spSkinEdit1);
    floorForm->addRow(QStringLiteral("顶层楼层"), spSkinEdit2);
    floorForm->addRow(QStringLiteral("公共楼层"), spSkinEdit3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(spSkinSpeedButton1);
    buttons->addWidget(spSkinSpeedButton2);
    // Installs the layout on dialog, which then owns the controls; the dialog must not already
    // have a layout.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(ids);
    layout->addWidget(times);
    layout->addWidget(floors);
    layout->addLayout(buttons);
}

TDeviceinfo DevFormFields::values() const
{
    TDeviceinfo d;
    d.conno = limitedText(*devNo);
    d.ConName = limitedText(*devname);
    // The times are handed on as decimal text, the form they are stored in.
    d.Con_sxtime = QString::number(sxtime->value());
    d.Con_dxtime = QString::number(dxtime->value());
    d.Con_kzqtime = QString::number(kzqtime->value());
    d.Con_fkldtime = QString::number(fkldtime->value());
    d.dixia = limitedText(*spSkinEdit1);
    d.ding = limitedText(*spSkinEdit2);
    d.gg = limitedText(*spSkinEdit3);
    return d;
}

void DevFormFields::show(const TDeviceinfo& d, UnreadableFields& unreadable)
{
    devNo->setText(d.conno);
    devname->setText(d.ConName);
    // A stored number outside what may be typed widens the box for this showing, so that it is
    // shown and saved as stored instead of being clamped. A time that is not a number (a row from
    // elsewhere) is left unset, offering the box's design value.
    for (auto [box, text] : {std::pair{sxtime, d.Con_sxtime}, std::pair{dxtime, d.Con_dxtime},
                             std::pair{kzqtime, d.Con_kzqtime}, std::pair{fkldtime, d.Con_fkldtime}}) {
        const int typingMax = box->property(TypingMax).toInt();
        int value = 0;
        // The range goes back to 1..typingMax, undoing any widening left by a previous showing of
        // another record.
        if (!tryStrToInt(text, value)) {
            box->setRange(1, typingMax);
            unreadable.leaveUnset(box, box->property(Label).toString(), text, box->property(Design).toInt());
            continue;
        }
        // Stored 300 with a limit of 250 gives the range 1..300 and shows 300; stored 0 gives
        // 0..250 and shows 0.
        box->setRange(std::min(1, value), std::max(typingMax, value));
        box->setValue(value);
    }
    // The floor texts are shown as stored, with no check that they are numbers.
    spSkinEdit1->setText(d.dixia);
    spSkinEdit2->setText(d.ding);
    spSkinEdit3->setText(d.gg);
}
