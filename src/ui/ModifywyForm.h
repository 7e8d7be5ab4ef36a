// Dialog 修改物业卡信息: the holder's data and the valid-until day of one wuyecard row, saved and
// optionally written.
#pragma once

#include "Record.h"
#include "WyCardDialog.h"

#include <optional>

class TModifywyForm : public TWyCardDialog {
    Q_OBJECT
public:
    explicit TModifywyForm(TMainForm& main);

    // Reads the wuyecard row rowId, then shows the dialog on it; true once it has closed. The
    // dialog is not shown when the row cannot be read (the error goes on to the caller's guard,
    // which tells it once) or is not there (false, after "该物业卡信息不存在!").
    bool editRow(qint64 rowId);

    void spSkinSpeedButton1Click(); // 保存
    void spSkinSpeedButton3Click(); // 写卡
    // Invoked by no control: the same as 写卡.
    void spSkinButton1Click() { spSkinSpeedButton3Click(); }

protected:
    void FormShow() override;

private:
    void save(bool writeCard);

    std::optional<Record> m_read; // read by editRow for the showing it starts
    QHash<QString, QByteArray> m_readBytes; // the stored bytes of its texts (WyCardTextColumns)
    qint64 m_rowId = -1;          // the row shown, -1 when none
};
