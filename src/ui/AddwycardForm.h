// Dialog 添加物业卡信息: a new property-staff card, saved and optionally written at once.
#pragma once

#include "WyCardDialog.h"

class HintEdit;

class TAddwycardForm : public TWyCardDialog {
    Q_OBJECT
public:
    explicit TAddwycardForm(TMainForm& main);

    static inline const QString NumberHint = QStringLiteral("65001-65500");

    void spSkinSpeedButton1Click(); // 保存
    void spSkinSpeedButton3Click(); // 写卡

protected:
    void FormShow() override;

private:
    void save(bool writeCard);
};
