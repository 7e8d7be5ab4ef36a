// Dialog 添加电梯信息.
#include "AdevForm.h"

#include "DeviceRecords.h"
#include "ElevatorPage.h"
#include "ErrorGuard.h"
#include "FastForm.h"
#include "Forms.h"
#include "MainUnit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TAdevForm::TAdevForm(TMainForm& main, QWidget* parent)
    : QDialog(parent), fields(*this, QStringLiteral("公共楼层导通时间"), true), m_main(main)
{
    setObjectName(QStringLiteral("AdevForm"));
    setWindowTitle(QStringLiteral("添加电梯信息"));
    connect(fields.spSkinSpeedButton1, &QPushButton::clicked, this,
            ErrorGuard::guarded([this] { spSkinSpeedButton1Click(); }));
    connect(fields.spSkinSpeedButton2, &QPushButton::clicked, this,
            ErrorGuard::guarded([this] { spSkinSpeedButton2Click(); }));
}

void TAdevForm::showProposed()
{
    // Read before the dialog is shown: when the numbers in use cannot be read, it does not open
    // with the number of the elevator added before, which 保存 would store again.
    FormShow();
    m_main.dialogs().showModal(*this);
}

void TAdevForm::FormShow()
{
    // Every other control keeps what the previous elevator left.
    fields.devNo->setText(QString::number(GetNewControlNo()));
}

void TAdevForm::spSkinSpeedButton1Click()
{
    TDeviceinfo values = fields.values();
    if (values.ConName.isEmpty()) {
        m_main.spsm1.MessageDlg(QStringLiteral("电梯名称不能为空，请添加!"), QStringLiteral("警告"), MsgType::Warning,
                                mbOK);
        return;
    }
    if (const auto refused = checkDeviceInput(values)) {
        m_main.spsm1.MessageDlg(*refused, MsgType::Warning, mbOK);
        return;
    }
    const AddedDevice added = AddDevice(values);
    if (added.duplicateName) {
        m_main.spsm1.MessageDlg(QStringLiteral("楼宇名称不能重名，请修改!"), MsgType::Warning, mbOK);
        return;
    }
    m_main.elevatorPage->addElevatorItem(values.ConName, added.rowId);
    m_main.spsm1.MessageDlg(QStringLiteral("添加设备成功!"), QStringLiteral("提示"), MsgType::Information, mbOK);
    accept();
    if (auto* fast = qobject_cast<TfastForm*>(fastForm)) {
        fast->spSkinComboBox1->addItem(values.ConName);
        fast->spSkinComboBox1->setCurrentIndex(0);
    }
}

void TAdevForm::spSkinSpeedButton2Click() { reject(); }
