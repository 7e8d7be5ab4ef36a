// Dialog 修改电梯信息.
#include "ModifdevForm.h"

#include "DeviceRecords.h"
#include "ElevatorPage.h"
#include "ErrorGuard.h"
#include "MainUnit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TModifdevForm::TModifdevForm(TMainForm& main, QWidget* parent)
    : QDialog(parent), fields(*this, QStringLiteral("主继电器导通时间"), false), m_main(main), m_unreadable(this)
{
    setObjectName(QStringLiteral("ModifdevForm"));
    setWindowTitle(QStringLiteral("修改电梯信息"));
    fields.devname->setReadOnly(true);
    connect(fields.spSkinSpeedButton1, &QPushButton::clicked, this,
            ErrorGuard::guarded([this] { spSkinSpeedButton1Click(); }));
    connect(fields.spSkinSpeedButton2, &QPushButton::clicked, this,
            ErrorGuard::guarded([this] { spSkinSpeedButton2Click(); }));
}

void TModifdevForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ErrorGuard::run([this] { FormShow(); });
}

void TModifdevForm::FormShow()
{
    m_rowId = m_main.elevatorPage->selectedRowId();
    m_unreadable.reset();
    // Without the row the controls keep what they showed.
    if (const auto values = ShowDevInfoForModify(m_rowId))
        fields.show(*values, m_unreadable);
    m_unreadable.announce(m_main.spsm1);
}

void TModifdevForm::spSkinSpeedButton1Click()
{
    if (m_unreadable.refuseUnset(m_main.spsm1))
        return;
    TDeviceinfo values = fields.values();
    if (const auto refused = checkDeviceInput(values)) {
        m_main.spsm1.MessageDlg(*refused, MsgType::Warning, mbOK);
        return;
    }
    if (!ModifyDevice(m_rowId, values))
        return; // the row is gone: nothing written, nothing said
    m_main.spsm1.MessageDlg(QStringLiteral("修改设备信息成功!"), QStringLiteral("提示"), MsgType::Information, mbOK);
    accept();
}

void TModifdevForm::spSkinSpeedButton2Click() { reject(); }
