// One stored owner as the modify-owner dialog edits it: loading the row into the dialog's fields
// and the eight elevator slots, and writing them back into that same row.
#pragma once

#include "ElevatorSlots.h"
#include "NewOwner.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

struct EditedOwner {
    qint64 rowId = -1; // the UserIcinfo row; -1 when no row has the card number
    NewOwner fields;
    Tlsdev lifts;
    // The stored bytes of the columns the dialog shows as texts (OwnerTextColumns), by column.
    QHash<QString, QByteArray> bytes;
};

// The owner columns the dialog shows in text fields: 卡号, 姓名, 住址, 电话, 有效次数, 备注信息, PassNew.
const QStringList& OwnerTextColumns();

// The owner of row rowId when it is given (a list row), else the first whose 卡号 is cardNo
// without surrounding blanks. Without such a row (or for an empty
// number) every field reads as empty and every slot is free. A limit that is off gives the
// dialog's defaults: count "0", today's date, 01:00:00 to 23:59:59, no day. A slot whose floor
// counts are not whole numbers from 0 to 255 (a row older than those columns, or one written
// elsewhere) keeps the rest as stored and takes its elevator's counts from controlinfo, else 0.
EditedOwner LoadOwnerForEdit(const QString& cardNo, qint64 rowId = -1);

// Writes the fields and lifts into row rowId; 注销, PassDev, PassNo and PassCount keep their
// values, and so does a column given as the text it was read as (Record::setValue). False when
// that row no longer exists: nothing is stored.
bool SaveOwnerEdit(qint64 rowId, const NewOwner& fields, const Tlsdev& lifts);

// Raises ConvertError (CheckUserCardValues) when the card of row rowId, as SaveOwnerEdit would
// leave it, cannot be made; stores nothing. Nothing to check without that row.
void CheckOwnerEditCard(qint64 rowId, const NewOwner& fields, const Tlsdev& lifts);
