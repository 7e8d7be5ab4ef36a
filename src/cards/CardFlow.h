// The common shape of every card-making flow, in four steps. Prepare: settings, progress 0, the
// record and its cancelled question, the empty-number refusal, the database taken for writing.
// Write: build and write. Store: the card-issue record, the commit. Announce: what the card
// changed, the result message, progress back to 0. Each flow supplies its own steps and its own
// table of texts.
#pragma once

#include "CardRecords.h"
#include "MessageService.h"
#include "OperationView.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

struct Tiniinfo;

// What a flow needs from the window it runs in.
class CardFlowHost {
public:
    virtual ~CardFlowHost() = default;
    virtual MessageBoxes& spsm1() = 0;
    virtual MessageBoxes& spSkinMessage1() = 0;
    // The platform's plain message box.
    virtual MessageService& plainMessages() = 0;
    virtual OperationView& operationView() = 0;
    // Shows one more row at the end of the card-issue list.
    virtual void appendCardRecordRow(const CardRecordRow& row) = 0;
    // The function switch sx1 "物业使用CPU卡": property cards go to the CPU-card writer.
    virtual bool sx1() { return false; }
};

// The texts of one flow. Flows differ in punctuation and captions on purpose.
struct CardFlowTexts {
    QString caption;                 // caption of the result box
    std::array<QString, 5> results;  // by CardResult 0..4; any other result shows an empty box
    QString emptyNumber;             // record flows: the row or its card number is missing
    QString emptyNumberCaption = QStringLiteral("制卡提示");
    QString cancelledQuestion = QStringLiteral("此信息已注销，是否继续发卡?");
    QString cancelledCaption = QStringLiteral("提示");
};

// What the record of a record flow says once read.
struct CardFlowRecord {
    bool cancelled = false;
    bool numberEmpty = false;
};

// A flow's own steps; runCardFlow runs them in its order: prepare (the record), write, store,
// announce.
struct CardFlowSteps {
    // Record flows only: reads the row into the flow's record.
    std::function<CardFlowRecord()> readRecord;
    // Builds the image and writes it; returns a CardResult (a build that cannot go on returns the
    // code whose message fits, without writing). Runs only with settings CheckCardSettings
    // accepted. A builder converts and checks each of its own values (CardFieldHex for numbers
    // that must fit a field) before it opens the port or writes a row.
    std::function<int(const Tiniinfo&)> buildAndWrite;
    // Flows that store rows set this: it stores what a written card needs (a card-issue record,
    // flags, switches) and runs only after the card was written. Such a flow holds the database
    // for writing from before buildAndWrite (which may store rows of its own) until its rows are
    // committed, before the result message.
    std::function<void()> addRecord;
    // Runs once a written card's rows are committed, before the success message, and shows what
    // the card changed: record flows the logged card in the card-issue list, the blacklist flows
    // the owners moved between their lists.
    std::function<void()> showWritten;
};

enum class CardFlowEnd {
    Declined,         // the cancelled question was not answered Yes: nothing built or written
    EmptyNumber,      // the empty-number message was shown: nothing built or written
    DatabaseBusy,     // another program held the database: its message was shown, nothing written
    DatabaseReadOnly, // the database cannot be written: its message was shown, nothing written
    DatabaseFull,     // the disk that holds the database is full: its message was shown, nothing written
    DatabaseReplaced, // the database file is no longer at its path: its message was shown, nothing written
    Finished,         // a card operation ran and its message was shown
};

// The row a dialog stored, and confirmed to the operator, just before it runs a flow for that
// row's card. A flow that then stops before a card is written says that this row stays stored and
// where its card can be made later; without it, a stop says that nothing was stored. The dialog
// says both, as it knows the page and the button that make the card.
struct StoredBefore {
    QString what;  // what stays stored, as the stop says it: "用户信息"
    QString later; // where the card is made later: "在“用户卡”页选中该用户，用“制卡”按钮为其制卡"
};

struct CardFlowOutcome {
    CardFlowEnd end = CardFlowEnd::Finished;
    int result = -1; // the CardResult when Finished
};

// Runs one flow: prepare, write, store, announce. It begins with GetIniInfo and
// CheckCardSettings: a wrong setting raises ConvertError before any step runs. A flow that stores
// rows (addRecord) then takes the database for writing and proves that it can be written, before
// the port opens. A database that another program holds past the busy wait, up to the card, ends
// the flow with the busy message (CardFlowEnd::DatabaseBusy), one that cannot be written with the
// read-only message (CardFlowEnd::DatabaseReadOnly), a full disk with the disk-full message
// (CardFlowEnd::DatabaseFull) and a file no longer at its path with the replaced message
// (CardFlowEnd::DatabaseReplaced): no card written, no row stored. A failure raised inside a step
// ends the flow at once, rolls back what it stored and propagates to the caller's error guard;
// nothing after that step runs. When the rows of a written card cannot be stored, the error says
// that the card was written but the database was not updated; a card that was not written shows
// its own result, whatever became of the commit. The progress bar is back at 0 however the flow
// ends. With stored (the row a dialog saved first), every stop before the card is written, a
// failure raised there included, says that the row stays stored and where to make its card.
CardFlowOutcome runCardFlow(CardFlowHost& host, const CardFlowTexts& texts, const CardFlowSteps& steps,
                            const std::optional<StoredBefore>& stored = std::nullopt);

// Runs step, which writes no card (reading settings or rows, taking the database for writing).
// When the database refuses it (DataError::unavailable: another program holds it past the busy
// wait, it cannot be written, its disk is full, its file is no longer at its path), shows the
// message that says so with caption (no card written, nothing stored, or the row stored before as
// stored says) and gives the end that fits; other failures propagate.
std::optional<CardFlowEnd> refusedByDatabase(CardFlowHost& host, const QString& caption,
                                             const std::function<void()>& step,
                                             const std::optional<StoredBefore>& stored = std::nullopt);
