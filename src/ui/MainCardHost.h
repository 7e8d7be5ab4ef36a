// The main window as the card-making flows see it: its message components, its progress bar and
// memo, and the card-issue list on the page "发卡记录".
#pragma once

#include "CardFlow.h"

class QPushButton;
class QWidget;
class TMainForm;

class MainCardHost : public CardFlowHost {
public:
    explicit MainCardHost(TMainForm& main) : m_main(main) {}

    MessageBoxes& spsm1() override;
    MessageBoxes& spSkinMessage1() override;
    MessageService& plainMessages() override;
    OperationView& operationView() override;
    void appendCardRecordRow(const CardRecordRow& row) override;
    bool sx1() override;

private:
    TMainForm& m_main;
};

// Where the card of a row that a dialog stored is made later, as a stopped card flow says it:
// "在“用户卡”页选中该用户，用“制卡”按钮为其制卡" for page (named by its tab in the main window),
// chooseRow ("选中该用户") and button (named by its caption).
QString cardMadeLaterOn(const TMainForm& main, const QWidget* page, const QString& chooseRow,
                        const QPushButton* button);
