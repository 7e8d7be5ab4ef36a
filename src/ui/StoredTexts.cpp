#include "StoredTexts.h"

#include "EscapedText.h"
#include "InputLimit.h"
#include "UnreadableFields.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>

namespace
{

// A character a one-line field shows as something else (a space, or nothing), and that an edit
// would turn into a space or leave out.
bool oneLineCannotShow(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// A character a memo keeps but shows as nothing.
bool memoCannotShow(QChar c)
{
    return c.category() == QChar::Other_Control && c != u'\n' && c != u'\t';
}

} // namespace

QString memoText(const QPlainTextEdit& memo)
{
    // The raw text keeps a no-break space, which toPlainText turns into a space; each line ends
    // in a paragraph separator there.
    QString text = memo.document()->toRawText();
    std::replace_if(
        text.begin(), text.end(),
        [](QChar c) { return c == QChar::ParagraphSeparator || c == QChar::LineSeparator; }, QChar(u'\n'));
    return text;
}

const StoredTexts::Field* StoredTexts::find(const QObject* edit) const
{
    const auto it =
        std::find_if(m_fields.begin(), m_fields.end(), [edit](const Field& f) { return f.edit == edit; });
    return it == m_fields.end() ? nullptr : &*it;
}

void StoredTexts::add(const QObject* edit, const QString& stored, const QString& shownText,
                      const QDateTime& shownAt)
{
    std::erase_if(m_fields, [edit](const Field& f) { return f.edit == edit; });
    m_fields.push_back({edit, stored, shownText, shownAt});
}

void StoredTexts::show(QLineEdit* edit, const QString& field, const QString& stored, const QByteArray& bytes)
{
    edit->setText(stored);
    add(edit, stored, edit->text());
    if (!isUtf8(bytes) || edit->text() != stored ||
        std::any_of(stored.begin(), stored.end(), oneLineCannotShow))
        m_unreadable.noteText(field, bytes);
}

void StoredTexts::show(QPlainTextEdit* edit, const QString& field, const QString& stored,
                       const QByteArray& bytes)
{
    edit->setPlainText(stored);
    const QString shownText = memoText(*edit);
    add(edit, stored, shownText);
    if (!isUtf8(bytes) || shownText != stored || std::any_of(stored.begin(), stored.end(), memoCannotShow))
        m_unreadable.noteText(field, bytes);
}

void StoredTexts::shown(QDateTimeEdit* edit, const QString& stored)
{
    add(edit, stored, {}, edit->dateTime());
}

QString StoredTexts::text(const QLineEdit& edit) const
{
    const Field* f = find(&edit);
    return f && edit.text() == f->shownText ? f->stored : limitedText(edit);
}

QString StoredTexts::text(const QPlainTextEdit& edit) const
{
    const QString now = memoText(edit);
    const Field* f = find(&edit);
    return f && now == f->shownText ? f->stored : now;
}

QString StoredTexts::text(const QDateTimeEdit& edit, const QString& shownText) const
{
    const Field* f = find(&edit);
    return f && edit.dateTime() == f->shownAt ? f->stored : shownText;
}
