// Decoder host over the main window.
#include "MainDecoderHost.h"

#include "Forms.h"
#include "MainUnit.h"
#include "ModifyzinfoForm.h"
#include "OwnerPage.h"
#include "PropertyPage.h"

OperationView& MainDecoderHost::operationView() { return m_main.operationView(); }

MessageBoxes& MainDecoderHost::spSkinMessage1() { return m_main.spSkinMessage1; }

MessageService& MainDecoderHost::plainMessages() { return m_main.messageService(); }

void MainDecoderHost::editOwner(const QString& cardNo)
{
    EditCardNo = cardNo;
    EditRowId = -1; // a card names its owner by number only
    if (auto* dialog = qobject_cast<TModifyzinfoForm*>(ModifyzinfoForm))
        dialog->editOwner();
}

void MainDecoderHost::ownerChanged(const QString& cardNo)
{
    // The dialog cannot change a card number, so refreshing that owner's row gives the list a
    // full reload would give, without reading every owner again.
    m_main.ownerPage->refreshOwner(cardNo);
}

WyCardEditHost& MainDecoderHost::wyCardEditor() { return *m_main.propertyPage; }
