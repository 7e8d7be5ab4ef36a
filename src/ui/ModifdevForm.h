// Dialog 修改电梯信息: the selected elevator's number, times and floor values; its name stays.
#pragma once

#include "DevFormFields.h"
#include "UnreadableFields.h"

#include <QDialog>
#include <optional>
#include <utility>

class TMainForm;

class TModifdevForm : public QDialog {
    Q_OBJECT
public:
    explicit TModifdevForm(TMainForm& main, QWidget* parent = nullptr);

    // Reads the controlinfo row rowId (the elevator selected on the page), then shows the dialog
    // on it. The dialog is not shown when the row cannot be read (the error goes on to the
    // caller's guard, which tells it once) or is not there (nothing is said: the elevator was
    // deleted).
    void editRow(qint64 rowId);

    void FormShow();                // shows the row editRow read
    void spSkinSpeedButton1Click(); // 保存
    void spSkinSpeedButton2Click(); // 取消
    void cdevchlboxClickCheck() {}  // bound to no control

    DevFormFields fields;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TMainForm& m_main;
    // The row editRow read for the showing it starts.
    std::optional<std::pair<qint64, TDeviceinfo>> m_read;
    qint64 m_rowId = -1; // the row shown
    UnreadableFields m_unreadable; // the times of that row the boxes cannot show
};
