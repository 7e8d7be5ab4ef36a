// Dialog 修改电梯信息.
#include "ModifdevForm.h"

#include "DeviceRecords.h"
#include "ErrorGuard.h"
#include "MainUnit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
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

void TModifdevForm::editRow(qint64 rowId)
{
    // Read before the dialog is shown: an elevator that cannot be read, or is not there, never
    // opens with what the dialog showed before.
    const auto values = ShowDevInfoForModify(rowId);
    if (!values)
        return;
    m_read.emplace(rowId, *values);
    const auto forget = qScopeGuard([this] { m_read.reset(); });
    m_main.dialogs().showModal(*this);
}

void TModifdevForm::FormShow()
{
    m_unreadable.reset();
    // A showing that editRow did not start has no row: the controls keep what they showed, and
    // saving stores nothing.
    const auto read = std::exchange(m_read, std::nullopt);
    m_rowId = read ? read->first : -1;
    if (read)
        fields.show(read->second, m_unreadable);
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
