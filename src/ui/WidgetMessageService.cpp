#include "WidgetMessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

int WidgetMessageService::show(const MessageRequest& r)
{
    QMessageBox box(QApplication::activeWindow());
    box.setText(r.text);
    if (r.plain) {
        box.setWindowTitle(QApplication::applicationDisplayName());
        box.setIcon(QMessageBox::NoIcon);
        box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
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
            made << qMakePair(static_cast<QAbstractButton*>(box.addButton(QString::fromUtf8(c.label), c.role)),
                              c.result);
    box.exec();
    // Closing the box without a button (Escape, the window's close) gives no result.
    for (const auto& [button, result] : made)
        if (box.clickedButton() == button)
            return result;
    return mrNone;
}
