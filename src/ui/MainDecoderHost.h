// The main window as the card decoders see it: memo, progress bar, boxes, and the dialogs a
// card read back opens on its record.
#pragma once

#include "CardDecoders.h"

class TMainForm;

class MainDecoderHost : public CardDecoderHost {
public:
    explicit MainDecoderHost(TMainForm& main) : m_main(main) {}

    OperationView& operationView() override;
    MessageBoxes& spSkinMessage1() override;
    MessageService& plainMessages() override;
    void editOwner(const QString& cardNo) override;
    void ownerChanged(const QString& cardNo) override;
    WyCardEditHost& wyCardEditor() override;

private:
    TMainForm& m_main;
};
