/*
 * Tracks date, time and number edits whose stored values could not be shown, and collects the
 * texts to name in one box. Each edit moves through the states Normal, Unset, Open and Set:
 * leaveUnset collapses it to a one-value range showing 未设置 (Unset); the event filter opens it with
 * its own range and the offered value when the operator turns to it (Open), and collapses it again
 * when focus leaves unless a change by the operator made it Set. Changes the code makes itself run
 * inside adjust, which changedByOperator ignores, so only the operator's own edits set a field.
 * The notes feed announce and refuseUnset, and reset clears them and restores every edit before
 * each showing.
 */
#include "UnreadableFields.h"

#include "EscapedText.h"
#include "MessageService.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringList>
#include <QTimeEdit>

namespace {

const QString UnsetText = QStringLiteral("未设置");
const QString Warning = QStringLiteral("警告");

// The operator turns to a field: a focus the operator moved there, or a key, a click or the wheel.
// A focus that comes back with the window (a box closed) is not the operator's choice of field.
bool turnsTo(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    }
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// A calendar or a menu opening keeps the operator in the field.
bool leaves(const QEvent* event)
{
    return event->type() == QEvent::FocusOut &&
           static_cast<const QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
}

} // namespace

UnreadableFields::UnreadableFields(QObject* parent) : QObject(parent) {}

void UnreadableFields::reset()
{
    // Restoring ranges changes values and fires the change signals; inside adjust these do not
    // count as the operator's.
    adjust([this] {
        for (Field& f : m_fields) {
            if (f.state != State::Normal)
                f.restore();
            f.state = State::Normal;
        }
    });
    // m_fields is kept, so each edit's filters and connections are installed only once across
    // showings; only states and notes are cleared.
    m_noted.clear();
}

UnreadableFields::Field* UnreadableFields::find(const QObject* watched)
{
    // The filter is installed on both the spin box and its line edit, so either one identifies the
    // field.
    for (Field& f : m_fields)
        if (f.edit == watched || f.line == watched)
            return &f;
    return nullptr;
}

UnreadableFields::Field& UnreadableFields::fieldOf(QAbstractSpinBox* edit,
                                                   const std::function<void()>& connect)
{
    // For a known edit, connect is not run again, so signals are tied once however often the edit
    // is left unset.
    if (Field* known = find(edit))
        return *known;
    connect();
    // The spin box takes the keys, the wheel and the focus; its line edit takes the clicks into the
    // text, and tells what the operator typed.
    edit->installEventFilter(this);
    auto* line = edit->findChild<QLineEdit*>();
    line->installEventFilter(this);
    QObject::connect(line, &QLineEdit::textEdited, this, [this, edit] { changedByOperator(edit); });
    // The reference points into m_fields and can be invalidated by the next push_back, so callers
    // finish with it before another edit is registered.
    m_fields.push_back(Field{edit, line, State::Normal, {}, {}, {}});
    return m_fields.back();
}

void UnreadableFields::leaveUnset(Field& f, const QString& field, const QString& stored)
{
    // The note keeps the edit, so refuseUnset can ask whether this very field is still unset.
    m_noted.push_back({field, escapedText(stored), f.edit});
    f.state = State::Unset;
    adjust(f.collapse);
    // A field that has the focus already is one the operator is in.
    if (f.edit->hasFocus()) {
        f.state = State::Open;
        adjust(f.open);
    }
}

void UnreadableFields::shape(Field& f, QAbstractSpinBox* edit, const std::function<void()>& ownRange,
                             const std::function<void()>& offer, const std::function<void()>& shrinkToOffered)
{
    f.restore = [edit, ownRange] {
        edit->setSpecialValueText(QString());
        ownRange();
    };
    // open restores first, so the offered value lies within the edit's own range when it is set.
    f.open = [restore = f.restore, offer] {
        restore();
        offer();
    };
    // The special text shows while the value is the least of the range: the range shrunk to one
    // value holds nothing else.
    f.collapse = [edit, offer, shrinkToOffered] {
        edit->setSpecialValueText(UnsetText);
        shrinkToOffered();
        offer();
    };
}

void UnreadableFields::leaveUnset(QDateTimeEdit* edit, const QString& field, const QString& stored,
                                  const QDateTime& offered)
{
    Field& f = fieldOf(edit, [this, edit] {
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this, edit] { changedByOperator(edit); });
        // Picking the offered day in the calendar sets it too, though the value stays the same.
        if (auto* calendar = edit->calendarPopup() ? edit->calendarWidget() : nullptr)
            for (auto signal : {&QCalendarWidget::clicked, &QCalendarWidget::activated})
                connect(calendar, signal, this, [this, edit] { changedByOperator(edit); });
    });
    if (f.state != State::Normal)
        adjust(f.restore); // left unset before in this showing: its own range is what to keep
    // Read after any earlier collapse was undone, so low and high are the edit's own range rather
    // than a one-value range.
    const QDateTime low = edit->minimumDateTime(), high = edit->maximumDateTime();
    shape(
        f, edit, [edit, low, high] { edit->setDateTimeRange(low, high); },
        [edit, offered] { edit->setDateTime(offered); },
        [edit, offered] { edit->setDateTimeRange(offered, offered); });
    leaveUnset(f, field, stored);
}

void UnreadableFields::leaveUnset(QDateEdit* edit, const QString& field, const QString& stored,
                                  const QDate& offered)
{
    // Only the date part is replaced; the edit's current time stays, and the time overload below
    // does the reverse.
    QDateTime at = edit->dateTime();
    at.setDate(offered);
    leaveUnset(static_cast<QDateTimeEdit*>(edit), field, stored, at);
}

void UnreadableFields::leaveUnset(QTimeEdit* edit, const QString& field, const QString& stored,
                                  const QTime& offered)
{
    QDateTime at = edit->dateTime();
    at.setTime(offered);
    leaveUnset(static_cast<QDateTimeEdit*>(edit), field, stored, at);
}

void UnreadableFields::leaveUnset(QSpinBox* edit, const QString& field, const QString& stored, int offered)
{
    Field& f = fieldOf(edit, [this, edit] {
        connect(edit, &QSpinBox::valueChanged, this, [this, edit] { changedByOperator(edit); });
    });
    if (f.state != State::Normal)
        adjust(f.restore);
    // As for dates, the own range is read only after any earlier collapse was undone.
    const int low = edit->minimum(), high = edit->maximum();
    shape(
        f, edit, [edit, low, high] { edit->setRange(low, high); },
        [edit, offered] { edit->setValue(offered); }, [edit, offered] { edit->setRange(offered, offered); });
    leaveUnset(f, field, stored);
}

void UnreadableFields::note(const QString& field, const QString& stored)
{
    // With no edit, refuseUnset skips this note: the dialog checks such a field itself.
    m_noted.push_back({field, escapedText(stored), nullptr});
}

void UnreadableFields::noteText(const QString& field, const QByteArray& stored)
{
    // kept marks the note for announce's second group.
    m_noted.push_back({field, escapedBytes(stored), nullptr, true});
}

void UnreadableFields::announce(MessageBoxes& boxes) const
{
    QStringList lines;
    // Two passes, values to set first and kept texts second; a heading goes before a group's first
    // line only when that group has lines, e.g. one date and one text give heading, date, heading,
    // text.
    for (const bool kept : {false, true}) {
        const auto first = lines.size();
        for (const Noted& n : m_noted)
            if (n.kept == kept)
                lines << n.field + u'“' + n.shown + u'”';
        if (lines.size() > first)
            lines.insert(first, kept ? QStringLiteral("以下存储的文字无法如实显示，不改动则原样保存：")
                                     : QStringLiteral("以下存储的内容无法识别，请重新设置："));
    }
    if (!lines.isEmpty())
        boxes.MessageDlg(lines.join(u'\n'), Warning, MsgType::Warning, mbOK);
}

bool UnreadableFields::isUnset(const QAbstractSpinBox* edit) const
{
    for (const Field& f : m_fields)
        if (f.edit == edit)
            return f.state == State::Unset || f.state == State::Open;
    return false;
}

bool UnreadableFields::refuseUnset(MessageBoxes& boxes) const
{
    QStringList names;
    for (const Noted& n : m_noted)
        if (n.edit && isUnset(n.edit) && n.edit->isEnabled())
            names << n.field;
    if (names.isEmpty())
        return false;
    boxes.MessageDlg(names.join(u'、') + QStringLiteral("尚未设置，请设置后再保存!"), Warning,
                     MsgType::Warning, mbOK);
    return true;
}

void UnreadableFields::changedByOperator(QAbstractSpinBox* edit)
{
    // Changes made inside adjust (collapse, open, restore) are the program's own and set nothing.
    if (m_adjusting)
        return;
    Field* f = find(edit);
    // Only an Open field becomes Set; Normal and Unset fields are left as they are.
    if (f && f->state == State::Open)
        f->state = State::Set;
}

void UnreadableFields::adjust(const std::function<void()>& change)
{
    // The previous flag is put back rather than cleared, so a nested call would not end the
    // caller's adjusting.
    const bool before = m_adjusting;
    m_adjusting = true;
    change();
    m_adjusting = before;
}

bool UnreadableFields::eventFilter(QObject* watched, QEvent* event)
{
    Field* f = find(watched);
    // Events for objects never registered pass on untouched.
    if (!f)
        return false;
    // A Set field stays Set whatever happens; events are never consumed, so the edit still handles
    // them.
    if (f->state == State::Unset && turnsTo(event)) {
        f->state = State::Open;
        adjust(f->open);
    } else if (f->state == State::Open && leaves(event)) {
        f->state = State::Unset;
        adjust(f->collapse);
    }
    return false;
}
