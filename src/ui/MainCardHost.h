// The main window as the card-making flows see it: its message components, its progress bar and
// memo, and the card-issue list on the page "发卡记录".
#pragma once

#include "CardFlow.h"

class QDialog;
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

// Runs makeCard, the card flow of the row that dialog has just stored and confirmed, then closes
// dialog (accepted) however the card ends, an error raised inside included: the row is stored
// whatever became of its card, and every stop has said where the card is made later, on the page
// the dialog returns to. Left open, the dialog would offer to store the row again.
void makeCardThenClose(QDialog& dialog, const std::function<void()>& makeCard);

// Runs refresh, which shows again what a dialog that has just closed may have changed, and returns
// true. When the database cannot be read now (DataError::unavailable), refresh is abandoned without
// a box and false is returned: the dialog has told the operator already (its own reads and its
// card's stop say so), and the next action that reads the database tells again. Other failures
// propagate.
bool refreshAfterDialog(const std::function<void()>& refresh);

// Where the card of a row that a dialog stored is made later, as a stopped card flow says it:
// "在“用户卡”页选中该用户，用“制卡”按钮为其制卡" for page (named by its tab in the main window),
// chooseRow ("选中该用户") and button (named by its caption).
QString cardMadeLaterOn(const TMainForm& main, const QWidget* page, const QString& chooseRow,
                        const QPushButton* button);
