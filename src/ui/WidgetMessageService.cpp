#include "WidgetMessageService.h"

#include "FocusReturn.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A box is made at least wide enough for the window manager to show its whole caption beside
// the title bar's icon and buttons (they take about 120 pixels; title fonts run a little larger
// than the box's own font).
void makeRoomForCaption(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) * 13 / 10 + 120;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

int WidgetMessageService::show(const MessageRequest& r)
{
    // The box belongs to the window it is shown over, which is active again once it closes.
    QWidget* owner = FocusReturn::openingWindow();
    const FocusReturn giveBack(owner);
    QMessageBox box(owner);
    box.setText(r.text);
    if (r.plain) {
        box.setWindowTitle(QApplication::applicationDisplayName());
        box.setIcon(QMessageBox::NoIcon);
        box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        makeRoomForCaption(box);
        box.exec();
        return mrOk;
    }
    box.setWindowTitle(r.caption.value_or(defaultCaption(r.type)));
    switch (r.type) {
    case MsgType::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgType::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgType::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgType::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    }
    struct Choice {
        MsgButton flag;
        const char* label;
        QMessageBox::ButtonRole role;
        int result;
    };
    static const Choice choices[] = {
        {mbYes, "是", QMessageBox::YesRole, mrYes},
        {mbNo, "否", QMessageBox::NoRole, mrNo},
        {mbOK, "确定", QMessageBox::AcceptRole, mrOk},
        {mbCancel, "取消", QMessageBox::RejectRole, mrCancel},
    };
    QList<QPair<QAbstractButton*, int>> made;
    for (const auto& c : choices)
        if (r.buttons & c.flag)
            made << qMakePair(
                static_cast<QAbstractButton*>(box.addButton(QString::fromUtf8(c.label), c.role)), c.result);
    makeRoomForCaption(box);
    box.exec();
    // Closing the box without a button (Escape, the window's close) gives no result.
    for (const auto& [button, result] : made)
        if (box.clickedButton() == button)
            return result;
    return mrNone;
}
