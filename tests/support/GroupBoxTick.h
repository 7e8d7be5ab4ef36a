// A click on the tick in the caption of a checkable group box, where the operator clicks.
#pragma once

#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>

// Ticks or unticks box with a click on its tick.
inline void clickTick(QGroupBox& box)
{
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect tick = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, &box);
    QTest::mouseClick(&box, Qt::LeftButton, {}, tick.center());
}
