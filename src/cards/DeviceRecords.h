// The elevator rows of table controlinfo: one elevator as a TDeviceinfo, the elevator list, add,
// modify and delete, the check of typed elevator values and the proposal of a controller number.
// Rows are named by their row id once listed; the name is the key an elevator is found by.
#pragma once

#include "DeviceInfo.h"
#include "ElevatorSlots.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Fills info from the row whose ControlName is name and sets error "0"; without such a row sets
// error "1" and leaves every other field as it was.
void GetDeviceInfo(const QString& name, TDeviceinfo& info);

// One elevator of a list: its name and the row it shows.
struct DeviceListRow {
    QString name;
    qint64 rowId = -1;
};

// Every elevator in table order.
std::vector<DeviceListRow> LoadDevList();

// The elevators whose ControlName is column value text exactly (search of the elevator page:
// column is "ControlName" or "ControlNo").
std::vector<DeviceListRow> findDevices(const QString& column, const QString& text);

// The elevators named in none of exclude, in table order, as the floor selection lists them.
std::vector<ElevatorChoice> LoadDevChoices(const QStringList& exclude);

// Checks the typed values of an elevator before anything is stored and puts the numbers into
// their plain form (no blanks, no leading zeros). Returns the message to show, or nothing when
// every value is fine. The name is checked by the dialogs themselves.
std::optional<QString> checkDeviceInput(TDeviceinfo& values);

struct AddedDevice {
    bool duplicateName = false; // a row with this name exists: nothing stored
    qint64 rowId = -1;
};

// Appends the elevator (conno, ConName, the four times, dixia, ding, gg of values) unless its
// name is taken. A failing write raises DataError.
AddedDevice AddDevice(const TDeviceinfo& values);

// Deletes the elevator row; false when it no longer exists. Owners naming it keep the name.
bool DeleteDevice(qint64 rowId);

// Writes values into the elevator row (the name as well, which the dialog never changes); false
// when the row no longer exists.
bool ModifyDevice(qint64 rowId, const TDeviceinfo& values);

// The stored values of the elevator row, or nothing when it no longer exists.
std::optional<TDeviceinfo> ShowDevInfoForModify(qint64 rowId);

// The controller number proposed for a new elevator: the largest of 1 .. N + 1 that no row holds
// as its ControlNo text (N rows); 1 for an empty table, 0 from 1000 rows on.
int GetNewControlNo();
