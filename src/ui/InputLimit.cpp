#include "InputLimit.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

const QString DigitChars = QStringLiteral("0123456789");

namespace {

// The first n UTF-16 units of text, one fewer when the n-th is the first half of a surrogate pair:
// a cut never leaves half a character behind.
QString leftWhole(const QString& text, qsizetype n)
{
    if (n >= text.size())
        return text;
    if (n <= 0)
        return {};
    if (text.at(n - 1).isHighSurrogate() && text.at(n).isLowSurrogate())
        --n;
    return text.left(n);
}

// text as one line: a line break (CR LF counted once) or a tab becomes one space, any other
// control character is left out.
QString oneLine(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue; // the LF behind it gives the space
        const bool lineBreak =
            c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        if (lineBreak || c == u'\t')
            out += u' ';
        else if (c.category() != QChar::Other_Control)
            out += c;
    }
    return out;
}

// What an operator's edit did to the text: at position at, removed units of the text before it
// were replaced by inserted units of the text after it.
struct Change {
    qsizetype at, removed, inserted;
};

// Tells the change from the texts before and after it. An edit leaves the cursor right after what
// it inserted, with the old text's end behind it: that fixes the change where the texts alone are
// ambiguous (a "12" pasted in front of "12" is not a "12" added behind it).
Change changeBetween(const QString& before, const QString& after, int cursor)
{
    const QStringView b(before), a(after);
    qsizetype tail = a.size() - cursor;
    if (tail < 0 || tail > b.size() || a.right(tail) != b.right(tail)) {
        tail = 0;
        while (tail < std::min(a.size(), b.size()) && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
            ++tail;
    }
    qsizetype head = 0;
    const qsizetype maxHead = std::min(a.size(), b.size()) - tail;
    while (head < maxHead && a[head] == b[head])
        ++head;
    return {head, b.size() - tail - head, a.size() - tail - head};
}

// QLineEdit asks the validator about the text each key, paste, drop or input-method commit would
// leave. The limit binds only what the operator adds: a text set by the program (a stored value,
// a hint) is kept whole however long and whatever it holds, and a deletion is always taken. What
// is added is made one line and keeps its first characters that are allowed and fit, as a
// widget's length limit keeps them.
class InputLimit : public QValidator {
public:
    InputLimit(QLineEdit* edit, int maxLength, QString allowed)
        : QValidator(edit), m_edit(edit), m_max(maxLength), m_allowed(std::move(allowed)),
          m_before(edit->text()), m_set(m_before)
    {
        // Emitted after each accepted change and each setText, so m_before is the text a change
        // starts from. setText leaves nothing to undo or redo.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_before = text;
            // The edit takes a text the validator gave as if it were set anew: that is no text the
            // program set.
            const bool given = text == m_given;
            m_given.clear();
            if (!given && !m_edit->isUndoAvailable() && !m_edit->isRedoAvailable())
                m_set = text;
        });
        edit->installEventFilter(this);
    }

    // See limitedText.
    QString admitted(const QString& text) const
    {
        if (text == m_set)
            return text;
        const QString line = oneLine(text), set = oneLine(m_set);
        if (inOrderWithin(line, set))
            return line;
        QString kept;
        qsizetype from = 0;
        for (const QChar c : line) {
            if (allows(c)) {
                kept += c;
            } else if (const qsizetype at = set.indexOf(c, from); at >= 0) {
                kept += c;
                from = at + 1;
            }
        }
        return leftWhole(kept, m_max);
    }

    State validate(QString& input, int& pos) const override
    {
        // setText empties the undo history before the validator sees the new text: a text with
        // nothing to undo was set by the program (or is that text again, undone back to it). An
        // undo step, which leaves something to redo, goes back to a text the edit held before.
        if (!m_edit->isUndoAvailable() || m_edit->isRedoAvailable())
            return Acceptable;
        const Change change = changeBetween(m_before, input, pos);
        if (change.inserted == 0)
            return Acceptable;
        const QString head = input.left(change.at);
        const QString tail = input.mid(change.at + change.inserted);
        const QString added = allowedOf(input.mid(change.at, change.inserted));
        const qsizetype kept = head.size() + tail.size();
        QString result;
        qsizetype cursor = 0;
        if (kept < m_max) {
            const QString fitting = leftWhole(added, m_max - kept);
            if (fitting.isEmpty())
                return Invalid;
            result = head + fitting + tail;
            cursor = head.size() + fitting.size();
        } else if (change.removed > 0 && !added.isEmpty()) {
            // Part of a stored text that is already over the limit was replaced: what the edit
            // gives must be within the limit, so the result keeps its first characters.
            result = leftWhole(head + added + tail, m_max);
            cursor = std::min(head.size() + added.size(), result.size());
        } else {
            return Invalid; // no room, or nothing allowed to add
        }
        input = result;
        pos = int(cursor);
        m_given = result;
        return Acceptable;
    }

protected:
    // An input method's commit is cut before the edit takes it: its next composition (the
    // preedit) then stands right behind what was kept, and the commit stays a step to undo. A
    // text the validator changes is taken as set anew, which would leave the composition where
    // the whole commit ended and empty the undo history. What only the validator can cut (part
    // of a stored over-long text replaced) is left to it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_edit && event->type() == QEvent::InputMethod && !m_edit->isReadOnly())
            fitCommit(*static_cast<QInputMethodEvent*>(event));
        return false;
    }

private:
    void fitCommit(QInputMethodEvent& event) const
    {
        if (event.commitString().isEmpty())
            return;
        // The commit replaces the selection, then replacementLength units from the cursor moved
        // by replacementStart, and goes in at that point.
        QString rest = m_edit->text();
        qsizetype cursor = m_edit->cursorPosition();
        if (m_edit->hasSelectedText()) {
            cursor = m_edit->selectionStart();
            rest.remove(cursor, m_edit->selectionLength());
        }
        const qsizetype from = std::clamp<qsizetype>(cursor + event.replacementStart(), 0, rest.size());
        const qsizetype replaced = std::min<qsizetype>(event.replacementLength(), rest.size() - from);
        rest.remove(from, replaced);
        const bool removes = rest.size() < m_edit->text().size();
        if (rest.size() >= m_max && removes)
            return;
        const QString fitting = leftWhole(allowedOf(event.commitString()), m_max - rest.size());
        event.setCommitString(fitting, event.replacementStart(), event.replacementLength());
    }

    bool allows(QChar c) const { return m_allowed.isEmpty() || m_allowed.contains(c); }

    // What the edit takes of an added text: one line of it, in allowed characters only.
    QString allowedOf(const QString& text) const
    {
        QString out;
        for (const QChar c : oneLine(text))
            if (allows(c))
                out += c;
        return out;
    }

    // True when every character of part stands in whole, in the same order.
    static bool inOrderWithin(QStringView part, QStringView whole)
    {
        qsizetype from = 0;
        for (const QChar c : part) {
            from = whole.indexOf(c, from) + 1;
            if (from == 0)
                return false;
        }
        return true;
    }

    QLineEdit* m_edit;
    int m_max;
    QString m_allowed;
    QString m_before;
    QString m_set;           // the text the program set last
    mutable QString m_given; // the text the validator gave last, until the edit takes it
};

} // namespace

void limitInput(QLineEdit* edit, int maxLength, const QString& allowed)
{
    edit->setValidator(new InputLimit(edit, maxLength, allowed));
}

QString limitedText(const QLineEdit& edit)
{
    if (const auto* limit = dynamic_cast<const InputLimit*>(edit.validator()))
        return limit->admitted(edit.text());
    return edit.text();
}
