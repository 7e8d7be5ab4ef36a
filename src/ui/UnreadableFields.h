// Stored dates, times and numbers that a dialog cannot show. Such a value is never replaced behind
// the operator's back: the dialog names each field with the text it holds when it opens, the field
// is left unset, and saving is refused, naming the field, until the operator sets it.
//
// The same box names the stored texts the dialog shows, but not as they are (StoredTexts keeps
// them as stored while the operator leaves their fields alone, so nothing needs setting).
//
// An unset date, time or number edit shows "未设置" and holds no value. When the operator turns to
// it (a click, Tab, a key, the wheel) it offers a value to start from; only a value the operator
// then types, steps to or picks sets it. Left unchanged, the field is unset again.
//
// The dialogs are made once and shown many times: every showing starts with reset(), so nothing
// noted for one record is left for the next.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <QTime>

#include <functional>
#include <vector>

class MessageBoxes;
class QAbstractSpinBox;
class QDateEdit;
class QDateTimeEdit;
class QDateTime;
class QSpinBox;
class QTimeEdit;

class UnreadableFields : public QObject
{
public:
    explicit UnreadableFields(QObject* parent);

    // Every field back to its normal state, nothing noted.
    void reset();

    // edit cannot show stored, the text of field: it is left unset and offers offered.
    void leaveUnset(QDateEdit* edit, const QString& field, const QString& stored, const QDate& offered);
    void leaveUnset(QTimeEdit* edit, const QString& field, const QString& stored, const QTime& offered);
    void leaveUnset(QSpinBox* edit, const QString& field, const QString& stored, int offered);
    // A field the dialog shows empty itself (a masked line edit) and checks when saving.
    void note(const QString& field, const QString& stored);
    // A stored text that field shows, but not as it is (StoredTexts): it is kept unless the
    // operator changes the field, so nothing needs setting.
    void noteText(const QString& field, const QByteArray& stored);

    // One box naming every noted field with its text, escaped, the values to set first and then
    // the texts kept; none when nothing was noted.
    void announce(MessageBoxes& boxes) const;

    // A field still unset whose edit is enabled, so that saving would store what it shows: a box
    // naming every such field, and true. A disabled edit (an owner's limit whose group is
    // unticked) is not asked: saving takes nothing from it, and the row gets the values of a
    // limit that is off (no date; 01:00:00 to 23:59:59 as the times).
    bool refuseUnset(MessageBoxes& boxes) const;

    bool isUnset(const QAbstractSpinBox* edit) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class State { Normal, Unset, Open, Set };
    struct Field {
        QAbstractSpinBox* edit = nullptr;
        QObject* line = nullptr; // the edit's line edit
        State state = State::Normal;
        std::function<void()> collapse; // shows 未设置 and holds no value
        std::function<void()> open;     // the edit's own range, the offered value
        std::function<void()> restore;  // the edit's own range
    };
    struct Noted {
        QString field, shown;             // shown: the stored value, escaped
        QAbstractSpinBox* edit = nullptr; // none for a field the dialog checks itself
        bool kept = false;                // a text kept unless changed (noteText)
    };

    // The field of edit; connect ties the edit's own change signals to changedByOperator the
    // first time.
    Field& fieldOf(QAbstractSpinBox* edit, const std::function<void()>& connect);
    Field* find(const QObject* watched);
    // Gives f the ways to show edit unset and back: ownRange sets the edit's own range, offer the
    // offered value, shrinkToOffered a range of the offered value alone.
    void shape(Field& f, QAbstractSpinBox* edit, const std::function<void()>& ownRange,
               const std::function<void()>& offer, const std::function<void()>& shrinkToOffered);
    void leaveUnset(QDateTimeEdit* edit, const QString& field, const QString& stored,
                    const QDateTime& offered);
    void leaveUnset(Field& f, const QString& field, const QString& stored);
    void changedByOperator(QAbstractSpinBox* edit);
    // Runs a change the program makes, which sets nothing.
    void adjust(const std::function<void()>& change);

    std::vector<Field> m_fields;
    std::vector<Noted> m_noted;
    bool m_adjusting = false;
};
