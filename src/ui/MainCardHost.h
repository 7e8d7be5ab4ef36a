// The main window as the card-making flows see it: its message components, its progress bar and
// memo, and the card-issue list on the page "发卡记录".
#pragma once

#include "CardFlow.h"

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
