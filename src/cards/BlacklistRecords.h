// The owner blacklists. An owner row whose 注销 is "0" is barred, and it appears on the blacklist
// of each elevator that any of its eight slots names: the mark sits on the owner row, not on an
// elevator, so one barred owner is barred everywhere it rides. Lists of elevators and owners for the blacklist page, and the flag
// updates after a blacklist card was written.
#pragma once

#include "CardListRows.h"

class OperationView;

// Every elevator in table order: ControlNo, ControlName.
ListRows LoadHmdDevList();

struct ElevatorOwners {
    ListRows valid;       // 注销 "1"
    ListRows blacklisted; // 注销 "0"
};

// The owners that name the elevator in a slot, each once, in table order, as 卡号, 姓名; owners
// whose 注销 is neither "0" nor "1" are in neither list. An elevator without a name has no owners.
ElevatorOwners LoadElevatorOwners(const QString& elevatorName);

// The valid owners of the elevator whose column (0 卡号, 1 姓名, 2 住址; any other: none) equals
// text exactly.
ListRows SearchElevatorOwners(const QString& elevatorName, int criterion, const QString& text);

// After the elevator's blacklist card was written with blacklist: the elevator's cancelled owners
// that are not in it become valid, and every owner in it cancelled. Progress 60 + i/10 over the
// elevator's cancelled owners. One transaction: on a failure nothing is stored.
void StoreElevatorBlacklist(const QString& elevatorName, const std::vector<CardListRow>& blacklist,
                            OperationView& view);

// After a whitelisting card was written: every owner of validOwners is valid. Only rows whose
// flag changes are written; one transaction.
void StoreValidOwners(const std::vector<CardListRow>& validOwners);
