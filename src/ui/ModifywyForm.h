// Dialog 修改物业卡信息: the holder's data and the valid-until day of one wuyecard row, saved and
// optionally written.
#pragma once

#include "WyCardDialog.h"

class TModifywyForm : public TWyCardDialog {
    Q_OBJECT
public:
    explicit TModifywyForm(TMainForm& main);

    // The row the dialog shows, loads and saves the next time it is shown (-1: none, empty
    // fields). Callers set it before they show the dialog.
    void setEditRow(qint64 rowId) { m_editRowId = rowId; }

    void spSkinSpeedButton1Click(); // 保存
    void spSkinSpeedButton3Click(); // 写卡
    // Invoked by no control: the same as 写卡.
    void spSkinButton1Click() { spSkinSpeedButton3Click(); }

protected:
    void FormShow() override;

private:
    void save(bool writeCard);

    qint64 m_editRowId = -1; // the row to show next
    qint64 m_rowId = -1;     // the row shown, -1 when none
};
