// Dialog 添加物业卡信息.
#include "AddwycardForm.h"

#include "CardLayout.h"
#include "Conversions.h"
#include "ErrorGuard.h"
#include "HintEdit.h"
#include "InputLimit.h"
#include "MainUnit.h"
#include "PropertyPage.h"
#include "ReportList.h"
#include "Rights.h"
#include "WyCardFlow.h"
#include "WyCardRecords.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

TAddwycardForm::TAddwycardForm(TMainForm& main)
    : TWyCardDialog(main, "AddwycardForm", QStringLiteral("添加物业卡信息"),
                    new HintEdit(QStringLiteral("wyicno"), NumberHint), QStringLiteral("* 物业卡编号："),
                    "spSkinGroupBox1", "spSkinStdLabel3")
{
    connect(spSkinSpeedButton1, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinSpeedButton1Click(); }));
    connect(spSkinSpeedButton3, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinSpeedButton3Click(); }));
}

void TAddwycardForm::FormShow()
{
    // Emptied first: should the database not be read, the number edit shows its hint rather than
    // a number that says that none is free.
    wyicno->setText(NumberHint);
    clearFields(); // the date edit keeps the text it last held
    wyicno->setText(QString::number(GetNewWyCardNo()));
}

void TAddwycardForm::spSkinSpeedButton1Click() { save(false); }

void TAddwycardForm::spSkinSpeedButton3Click() { save(true); }

void TAddwycardForm::save(bool writeCard)
{
    // Writing a card is what 制作物业卡 refuses to operators; the typed input stays.
    if (writeCard && refuseOperator(m_main.spsm1))
        return;
    const QString number = limitedText(*wyicno);
    int value = 0;
    if (!tryStrToInt(number, value) || value < CardNumbers::WyFirst || value > CardNumbers::WyLast) {
        showInfo(QStringLiteral("请输入一个有效卡号!"));
        return;
    }
    const auto until = validUntil();
    if (!until)
        return;
    // By value: a row "065002" written elsewhere holds card 65002 as well.
    if (wyCardNoTaken(value)) {
        m_main.spsm1.MessageDlg(QStringLiteral("输入的物业卡号已存在，请重新填写!"), QStringLiteral("警告"),
                                MsgType::Warning, mbOK);
        return;
    }
    const StoredWyCard stored = AddWyCard(number, shownCard(*until));
    m_main.wuyelv->items().addRow(stored.listCells, stored.rowId);
    showInfo(QStringLiteral("保存物业卡信息成功!"));
    if (!writeCard) {
        accept();
        return;
    }
    makeCardThenClose(*this, [&] {
        // As the box just said.
        MakeWyCard(m_host, number, stored.rowId,
                   StoredBefore{QStringLiteral("物业卡信息"), m_main.propertyPage->cardMadeLater()});
    });
}
