// Dialog 修改物业卡信息: the holder's data and the valid-until day of the card EditWyCardNo
// names, saved and optionally written.
#pragma once

#include "WyCardDialog.h"
#include "WyCardRecords.h" // EditWyCardNo

class TModifywyForm : public TWyCardDialog {
    Q_OBJECT
public:
    explicit TModifywyForm(TMainForm& main);

    void spSkinSpeedButton1Click(); // 保存
    void spSkinSpeedButton3Click(); // 写卡
    // Invoked by no control: the same as 写卡.
    void spSkinButton1Click() { spSkinSpeedButton3Click(); }

protected:
    void FormShow() override;

private:
    void save(bool writeCard);

    qint64 m_rowId = -1; // the row shown, -1 when none
};
