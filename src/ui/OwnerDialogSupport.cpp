// Shared parts of the owner dialogs.
#include "OwnerDialogSupport.h"

#include "HintEdit.h"
#include "InputLimit.h"
#include "MainUnit.h"
#include "MessageService.h"
#include "OwnerRecords.h"
#include "RegionalFormat.h"
#include "ReportList.h"
#include "StoredTexts.h"
#include "Widgets.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimeEdit>

namespace OwnerDialogSupport {

namespace {

// A key or a paste may add digits only, up to maxLength in all; a hint or a stored value set by the
// program is shown whole.
void digitsOnly(QLineEdit* edit, int maxLength)
{
    // limitInput applies the cap to typed and pasted text; text the program sets is shown whole.
    limitInput(edit, maxLength, DigitChars);
}

} // namespace

HintEdit* cardNoEdit(QWidget* parent)
{
    auto* edit = new HintEdit(QStringLiteral("Yzicno"), CardNoHint, parent);
    // Five digits caps only the length: 99999 can still be typed, even though the hint names
    // 1-65000.
    digitsOnly(edit, 5);
    return edit;
}

void addWeekDays(QListWidget& list)
{
    // The days run from Monday to Sunday, so item i matches days[i] in NewOwner.
    static const char* const days[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    for (const char* day : days) {
        auto* item = new QListWidgetItem(QString::fromUtf8(day), &list);
        // Without ItemIsSelectable an item can be ticked but never selected.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // Rows of 20 (the height the lists are made for) leave room above each tick box: a bare
        // item puts the first box against the list's frame.
        item->setSizeHint(QSize(76, 20));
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
    // The display pattern matches what dateText writes, so a date read back from the edit has the
    // form shown.
    edit->setDisplayFormat(QString::fromLatin1(RegionalFormat::ShortDatePattern));
    edit->setCalendarPopup(true);
    return edit;
}

QTimeEdit* timeEdit(const char* objectName, const QTime& design, QWidget* parent)
{
    // design is the time the edit holds until a stored one is put in.
    auto* edit = named(new QTimeEdit(design, parent), objectName);
    edit->setDisplayFormat(QString::fromLatin1(RegionalFormat::LongTimePattern));
    return edit;
}

QString dateText(const QDateEdit& edit) { return RegionalFormat::shortDate(edit.date()); }

QString timeText(const QTimeEdit& edit) { return RegionalFormat::longTime(edit.time()); }

void layOutOwnerFields(QGroupBox& details, const QString& cardLabel, QLineEdit* cardNo, const OwnerFields& f,
                       const QString& daysLabel)
{
    // The form layout is parented to details, so the group box owns it and every field added to
    // it.
    auto* form = new QFormLayout(&details);
    form->addRow(cardLabel, cardNo);
    form->addRow(QStringLiteral("姓        名："), f.name);
    form->addRow(QStringLiteral("地        址："), f.address);
    form->addRow(QStringLiteral("电        话："), f.tel);
    (new QFormLayout(f.countGroup))->addRow(QStringLiteral("有效次数："), f.count);
    (new QFormLayout(f.dateGroup))->addRow(QStringLiteral("有效期至："), f.date);
    // The days are added on each call, so this must run once per dialog; a second call would list
    // fourteen days.
    addWeekDays(*f.days);
    auto* week = new QFormLayout(f.weekGroup);
    week->addRow(QStringLiteral("起始时间："), f.start);
    week->addRow(QStringLiteral("截止时间："), f.end);
    week->addRow(daysLabel, f.days);
}

NewOwner readOwnerFields(const OwnerFields& f, const StoredTexts* kept)
{
    // With kept, a line edit the operator left alone returns the stored text; without kept, its
    // text is cut to its limit.
    const auto line = [kept](const QLineEdit* edit) { return kept ? kept->text(*edit) : limitedText(*edit); };
    // shown is the edit's formatted value. With kept, an untouched date or time returns its stored
    // text instead.
    const auto value = [kept](const QDateTimeEdit* edit, const QString& shown) {
        return kept ? kept->text(*edit, shown) : shown;
    };
    NewOwner o;
    o.name = line(f.name);
    o.address = line(f.address);
    o.tel = line(f.tel);
    o.countLimit = f.countGroup->isChecked();
    o.count = line(f.count);
    o.dateLimit = f.dateGroup->isChecked();
    o.date = value(f.date, dateText(*f.date));
    o.weekLimit = f.weekGroup->isChecked();
    o.startTime = value(f.start, timeText(*f.start));
    o.endTime = value(f.end, timeText(*f.end));
    for (int i = 0; i < 7; ++i)
        o.days[size_t(i)] = f.days->item(i)->checkState() == Qt::Checked;
    o.memo = kept ? kept->text(*f.memo) : memoText(*f.memo);
    return o;
}

bool refuseCardNo(MessageBoxes& boxes, const QString& text)
{
    // An acceptable number shows nothing and returns false. Any other check result shows its own
    // message.
    const CardNoCheck check = checkNewCardNo(text);
    if (check == CardNoCheck::Ok)
        return false;
    boxes.MessageDlg(cardNoMessage(check), QStringLiteral("警告"), MsgType::Warning, mbOK);
    return true;
}

void showNewOwner(TMainForm& main, const StoredOwner& owner)
{
    ReportModel& items = main.spSkinListViewYZ->items();
    // The row carries the owner's row id, so later edits and removals find exactly this row and
    // not another row with the same number.
    const int row = items.addRow(owner.listCells, owner.rowId);
    main.spSkinListViewYZ->selectRow(row);
    // NextCardNo only grows. With NextCardNo at 100, a card "120" raises it to 121; at 200 it
    // stays 200. A first cell that is not a number gives toInt 0, so at least 1 results.
    NextCardNo = std::max(NextCardNo, owner.listCells.value(0).toInt() + 1);
}

} // namespace OwnerDialogSupport
