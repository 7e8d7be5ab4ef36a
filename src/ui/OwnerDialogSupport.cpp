// Shared parts of the owner dialogs.
#include "OwnerDialogSupport.h"

#include "HintEdit.h"
#include "InputLimit.h"
#include "MainUnit.h"
#include "MessageService.h"
#include "OwnerRecords.h"
#include "RegionalFormat.h"
#include "ReportList.h"
#include "Widgets.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimeEdit>

namespace OwnerDialogSupport {

namespace {

// A key or a paste may add digits only, up to maxLength in all; a hint or a stored value set by the
// program is shown whole.
void digitsOnly(QLineEdit* edit, int maxLength)
{
    limitInput(edit, maxLength, DigitChars);
}

} // namespace

HintEdit* cardNoEdit(QWidget* parent)
{
    auto* edit = new HintEdit(QStringLiteral("Yzicno"), CardNoHint, parent);
    digitsOnly(edit, 5);
    return edit;
}

void addWeekDays(QListWidget& list)
{
    static const char* const days[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    for (const char* day : days) {
        auto* item = new QListWidgetItem(QString::fromUtf8(day), &list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

QGroupBox* tickedGroup(const char* objectName, const QString& title)
{
    auto* box = named(new QGroupBox(title), objectName);
    box->setCheckable(true);
    box->setChecked(false);
    return box;
}

QLineEdit* digitsEdit(const char* objectName, int maxLength, QWidget* parent)
{
    auto* edit = named(new QLineEdit(parent), objectName);
    digitsOnly(edit, maxLength);
    return edit;
}

QDateEdit* dateEdit(const char* objectName, QWidget* parent)
{
    auto* edit = named(new QDateEdit(parent), objectName);
    edit->setDisplayFormat(QString::fromLatin1(RegionalFormat::ShortDatePattern));
    edit->setCalendarPopup(true);
    return edit;
}

QTimeEdit* timeEdit(const char* objectName, const QTime& design, QWidget* parent)
{
    auto* edit = named(new QTimeEdit(design, parent), objectName);
    edit->setDisplayFormat(QString::fromLatin1(RegionalFormat::LongTimePattern));
    return edit;
}

QString dateText(const QDateEdit& edit) { return RegionalFormat::shortDate(edit.date()); }

QString timeText(const QTimeEdit& edit) { return RegionalFormat::longTime(edit.time()); }

bool refuseCardNo(MessageBoxes& boxes, const QString& text)
{
    const CardNoCheck check = checkNewCardNo(text);
    if (check == CardNoCheck::Ok)
        return false;
    boxes.MessageDlg(cardNoMessage(check), QStringLiteral("警告"), MsgType::Warning, mbOK);
    return true;
}

void showNewOwner(TMainForm& main, const StoredOwner& owner)
{
    ReportModel& items = main.spSkinListViewYZ->items();
    const int row = items.addRow(owner.listCells, owner.rowId);
    main.spSkinListViewYZ->selectRow(row);
    NextCardNo = std::max(NextCardNo, owner.listCells.value(0).toInt() + 1);
}

} // namespace OwnerDialogSupport
