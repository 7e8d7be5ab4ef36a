// Card-flow host over the main window.
#include "MainCardHost.h"

#include "DataError.h"
#include "LocalConfigPage.h"
#include "MainUnit.h"
#include "ReportList.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>

// Passes each request of a card-making flow on to the main window: its two message components, its
// message service, its progress and memo view, the card-issue list and the sx1 switch on the
// settings page. Three free helpers run a dialog's card flow and the refresh that follows it. The
// host only holds a reference to the window, so it must not outlive it.
MessageBoxes& MainCardHost::spsm1() { return m_main.spsm1; }

MessageBoxes& MainCardHost::spSkinMessage1() { return m_main.spSkinMessage1; }

MessageService& MainCardHost::plainMessages() { return m_main.messageService(); }

OperationView& MainCardHost::operationView() { return m_main.operationView(); }

void MainCardHost::appendCardRecordRow(const CardRecordRow& row)
{
    // The card-issue list may not have been built; then the row is not shown anywhere.
    if (m_main.spSkinListView1)
        m_main.spSkinListView1->items().addRow(row.cells, row.rowId);
}

// False when the settings page does not exist; otherwise the current tick of its switch sx1.
bool MainCardHost::sx1() { return m_main.localConfigPage && m_main.localConfigPage->sx1->isChecked(); }

void makeCardThenClose(QDialog& dialog, const std::function<void()>& makeCard)
{
    try {
        makeCard();
    } catch (...) {
        // The dialog closes before the error is rethrown, so the error still reaches the caller's
        // guard.
        dialog.accept();
        throw;
    }
    dialog.accept();
}

bool refreshAfterDialog(const std::function<void()>& refresh)
{
    try {
        refresh();
        return true;
    } catch (const DataError& e) {
        // Only an unavailable database is absorbed here; any other DataError is rethrown
        // unchanged.
        if (!e.unavailable())
            throw;
    }
    return false;
}

QString cardMadeLaterOn(const TMainForm& main, const QWidget* page, const QString& chooseRow,
                        const QPushButton* button)
{
    // The page is named by its own tab index in mpc; a page that is not a tab there gives index
    // -1, and tabText then returns an empty string.
    return QStringLiteral("在“%1”页%2，用“%3”按钮为其制卡")
        .arg(main.mpc->tabText(main.mpc->indexOf(page)), chooseRow, button->text());
}
