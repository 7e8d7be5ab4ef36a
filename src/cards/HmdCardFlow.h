// The two flows that write an elevator's owner blacklist card: blacklisting ("加入黑名单") and
// whitelisting ("加入白名单", the same card written from the shortened list). They update the
// owners' cancelled flags only after the card was written.
#pragma once

#include "BlacklistRecords.h"
#include "CardFlow.h"
#include "HmdCardImage.h"

#include <functional>
#include <vector>

// The elevator selected on the blacklist page.
struct HmdElevator {
    QString controlNo;
    QString controlName;
};

// The texts of the blacklist flows.
const CardFlowTexts& hmdCardTexts();

// Whether count card numbers fit a blacklist card of this kind on the configured sector range
// (BlacklistCardCapacity). When they do not: "黑名单数量超出上限!" and false, with nothing sent to
// the reader and nothing stored. Reads and checks the settings first, so a wrong setting raises
// ConvertError as it does in every card operation, and a database that stops the reading
// (refusedByDatabase: another program holds it, it cannot be written, its disk is full) gives the
// message of that cause and false.
bool BlacklistFitsCard(CardFlowHost& host, BlacklistCard kind, qsizetype count);

// Writes the card of elevator with the numbers of blacklist (list order) and, on success, makes
// the elevator's cancelled owners exactly those of blacklist, then runs written (when given) before
// the success message. Without an elevator: "请选择一部电梯" and -1; a list longer than the card
// carries (BlacklistFitsCard): -1. Returns the CardResult otherwise. Raises (nothing stored) on a
// number that does not convert or a failed update. written runs only for a card written and
// stored: however else the flow ends, it does not run.
int MakeHmdCard(CardFlowHost& host, const HmdElevator* elevator, const std::vector<CardListRow>& blacklist,
                const std::function<void()>& written = {});

// Writes the card from the blacklist left after whitelisting and, on success, makes every owner of
// validOwners valid and runs written. Refuses as MakeHmdCard does.
int MakeHmdCardRestore(CardFlowHost& host, const HmdElevator* elevator, const std::vector<CardListRow>& blacklist,
                       const std::vector<CardListRow>& validOwners, const std::function<void()>& written = {});
