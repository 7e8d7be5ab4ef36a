// The controls the add and the modify elevator dialogs have in common (the same names in both),
// and the move of their values to and from a TDeviceinfo.
#pragma once

#include "DeviceInfo.h"

#include <QString>

class QDialog;
class QLineEdit;
class QPushButton;
class QSpinBox;
class UnreadableFields;

struct DevFormFields {
    // Builds the controls into dialog; kzqtimeLabel differs between the dialogs, and marked puts
    // "* " before the labels of the two boxes the add dialog requires.
    DevFormFields(QDialog& dialog, const QString& kzqtimeLabel, bool marked);

    TDeviceinfo values() const;
    // Shows the stored values; a time that is not a number is left unset in unreadable.
    void show(const TDeviceinfo& values, UnreadableFields& unreadable);

    QLineEdit* devNo;
    QLineEdit* devname;
    QSpinBox* sxtime;
    QSpinBox* dxtime;
    QSpinBox* kzqtime;
    QSpinBox* fkldtime;
    QLineEdit* spSkinEdit1;          // 地下楼层
    QLineEdit* spSkinEdit2;          // 顶层楼层
    QLineEdit* spSkinEdit3;          // 公共楼层
    QPushButton* spSkinSpeedButton1; // 保存
    QPushButton* spSkinSpeedButton2; // 取消
};
