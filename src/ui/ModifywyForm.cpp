// Dialog 修改物业卡信息.
#include "ModifywyForm.h"

#include "DataModule.h"
#include "ErrorGuard.h"
#include "MainUnit.h"
#include "PropertyPage.h"
#include "Rights.h"
#include "WyCardFlow.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <utility>

TModifywyForm::TModifywyForm(TMainForm& main)
    : TWyCardDialog(main, "ModifywyForm", QStringLiteral("修改物业卡信息"), new QLineEdit, QStringLiteral("物业卡编号："),
                    "spSkinGroupBox2", "spSkinStdLabel1")
{
    wyicno->setObjectName(QStringLiteral("wyicno"));
    wyicno->setReadOnly(true);
    wyicno->setEnabled(false);
    connect(spSkinSpeedButton1, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinSpeedButton1Click(); }));
    connect(spSkinSpeedButton3, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinSpeedButton3Click(); }));
}

bool TModifywyForm::editRow(qint64 rowId)
{
    // Exactly the row the caller chose (rows written elsewhere may share a card number), read
    // before the dialog is shown: a card that cannot be read, or is not there, never opens as an
    // empty one.
    m_read = rowId >= 0 ? DM4->wuyeADO.findByRowId(rowId) : std::nullopt;
    const auto forget = qScopeGuard([this] {
        m_read.reset();
        m_readBytes.clear();
    });
    if (!m_read) {
        showInfo(QStringLiteral("该物业卡信息不存在!"));
        return false;
    }
    m_readBytes = DM4->wuyeADO.storedBytes(rowId, WyCardTextColumns());
    m_main.dialogs().showModal(*this);
    return true;
}

void TModifywyForm::FormShow()
{
    wyicno->clear();
    setDateText(QString());
    clearFields();
    m_unreadable.reset();
    m_rowId = -1;
    // A showing that editRow did not start has no card: empty fields, and saving is refused.
    const std::optional<Record> row = std::exchange(m_read, std::nullopt);
    if (!row)
        return;
    m_rowId = row->rowId();
    if (row->value(u"注销状态") == u"1")
        showInfo(QStringLiteral("物业信息已注销!"));
    readFields(*row, std::exchange(m_readBytes, {}));
    m_unreadable.announce(m_main.spsm1);
}

void TModifywyForm::spSkinSpeedButton1Click() { save(false); }

void TModifywyForm::spSkinSpeedButton3Click() { save(true); }

void TModifywyForm::save(bool writeCard)
{
    if (writeCard && refuseOperator(m_main.spsm1))
        return;
    // The row shown, not one found again by its number.
    const QString gone = QStringLiteral("该物业卡信息不存在!");
    Twycardinfo stored;
    if (m_rowId < 0 || GetWyCardInfo(QString(), stored, m_rowId) < 0) {
        showInfo(gone);
        return;
    }
    const auto until = validUntil();
    if (!until)
        return;
    // 卡号 and 注销状态 are never changed here.
    if (!SaveWyCardEdit(m_rowId, shownCard(*until))) {
        showInfo(gone);
        return;
    }
    showInfo(QStringLiteral("修改物业卡信息成功!"));
    if (!writeCard) {
        accept();
        return;
    }
    makeCardThenClose(*this, [&] {
        // As the box just said.
        MakeWyCard(m_host, stored.CardNo, m_rowId,
                   StoredBefore{QStringLiteral("物业卡信息的修改"), m_main.propertyPage->cardMadeLater()});
    });
}
