// What the owner dialogs share: the card-number, digit, date and time edits (the date and time
// edits serve the other dialogs and pages too), the week-day list, the card-number refusal and
// the new owner's row in the owner list.
#pragma once

#include "NewOwner.h"

#include <QString>
#include <QTime>

class HintEdit;
class MessageBoxes;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTimeEdit;
class QWidget;
class StoredTexts;
class TMainForm;

namespace OwnerDialogSupport {

// The card-number edit: at most five digits (typed or pasted), "1-65000" while empty.
HintEdit* cardNoEdit(QWidget* parent = nullptr);

// Adds the seven days 星期一 to 星期日 to list, each with an unticked tick.
void addWeekDays(QListWidget& list);

// A group box with a tick in its caption, unticked: what it holds applies only while ticked.
QGroupBox* tickedGroup(const char* objectName, const QString& title);

// An edit that takes digits only, typed or pasted.
QLineEdit* digitsEdit(const char* objectName, int maxLength, QWidget* parent = nullptr);

// Date and time edits that cannot hold an invalid value; their texts are yyyy/MM/dd and HH:mm:ss.
QDateEdit* dateEdit(const char* objectName, QWidget* parent = nullptr);
QTimeEdit* timeEdit(const char* objectName, const QTime& design, QWidget* parent = nullptr);
QString dateText(const QDateEdit& edit);
QString timeText(const QTimeEdit& edit);

// The owner's data and limits as both owner dialogs hold them.
struct OwnerFields {
    QLineEdit *name, *address, *tel;
    // The limits: each applies while its group (次数限制, 截止日期, 星期和时段设置) is ticked.
    QGroupBox *countGroup, *dateGroup, *weekGroup;
    QLineEdit* count;
    QDateEdit* date;
    QTimeEdit *start, *end;
    QListWidget* days;
    QPlainTextEdit* memo;
};

// Puts the card number and the contact fields into details, and each limit into its group; the
// day list gets its seven days. The captions that differ between the dialogs are passed in.
void layOutOwnerFields(QGroupBox& details, const QString& cardLabel, QLineEdit* cardNo, const OwnerFields& f,
                       const QString& daysLabel);

// What the fields hold, as the owner row takes it; the card number and the PIN are left empty.
// A line edit gives its text within its limit (limitedText). With kept, a field shown from the
// stored row and left as it was gives the stored text back (StoredTexts).
NewOwner readOwnerFields(const OwnerFields& f, const StoredTexts* kept = nullptr);

// Shows the warning of a card number that cannot be stored (caption "警告"); true when refused.
bool refuseCardNo(MessageBoxes& boxes, const QString& text);

// Appends the stored owner to the owner list, selects it and moves NextCardNo past its number.
void showNewOwner(TMainForm& main, const StoredOwner& owner);

} // namespace OwnerDialogSupport
