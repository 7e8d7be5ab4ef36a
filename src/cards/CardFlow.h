// The common shape of every card-making flow: settings, progress 0, the record and its cancelled
// question, the empty-number refusal, build and write, the card-issue record, the result message
// and progress back to 0. Each flow supplies its own steps and its own table of texts.
#pragma once

#include "CardRecords.h"
#include "MessageService.h"
#include "OperationView.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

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

struct CardFlowSteps {
    // Record flows only: reads the row into the flow's record.
    std::function<CardFlowRecord()> readRecord;
    // Builds the image and writes it; returns a CardResult (a build that cannot go on returns the
    // code whose message fits, without writing). Runs only with settings CheckCardSettings
    // accepted. A builder converts and checks each of its own values (CardFieldHex for numbers
    // that must fit a field) before it opens the port or writes a row.
    std::function<int(const Tiniinfo&)> buildAndWrite;
    // Record flows only: logs the issued card (after a successful write).
    std::function<void()> addRecord;
};

enum class CardFlowEnd {
    Declined,    // the cancelled question was not answered Yes: nothing built or written
    EmptyNumber, // the empty-number message was shown: nothing built or written
    Finished,    // a card operation ran and its message was shown
};

struct CardFlowOutcome {
    CardFlowEnd end = CardFlowEnd::Finished;
    int result = -1; // the CardResult when Finished
};

// Runs one flow. It begins with GetIniInfo and CheckCardSettings: a wrong setting raises
// ConvertError before any step runs. A failure raised inside a step ends the flow at once and
// propagates to the caller's error guard; nothing after that step runs. The progress bar is back
// at 0 however the flow ends.
CardFlowOutcome runCardFlow(CardFlowHost& host, const CardFlowTexts& texts, const CardFlowSteps& steps);
