// Page 清零卡: five independent options and the button that makes the clear card.
#pragma once

#include "MainCardHost.h"

#include <QWidget>

class QCheckBox;
class QPushButton;
class TMainForm;

class TClearCardPage : public QWidget {
    Q_OBJECT
public:
    explicit TClearCardPage(TMainForm& main, QWidget* parent = nullptr);

    void spSkinButton21Click(); // 制作清零卡

    QCheckBox* Crb1;
    QCheckBox* Crb2;
    QCheckBox* Crb3;
    QCheckBox* Crb4;
    QCheckBox* Crb5;
    QPushButton* spSkinButton21;

private:
    MainCardHost m_host;
};
