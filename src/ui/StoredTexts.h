// Stored texts in the text fields of a dialog that edits a stored row. A field the operator leaves
// as it was shown gives back the text its column was read as, and a row writes no column set to
// the text it was read as (Record::setValue): the column keeps its stored value byte for byte,
// bytes that are not UTF-8, a number or NULL included. Once the operator changes the field, what
// it then holds is stored: a line edit's text within its limit (limitedText), a memo's lines.
//
// A stored text a field cannot show as it is (bytes that are not UTF-8, a control character or a
// line break in a one-line field, CR LF or U+2028 in a memo) is named, with the stored bytes, in
// the one box UnreadableFields shows when the dialog opens.
//
// The dialogs are made once and shown many times: every showing starts with reset().
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

class QDateTimeEdit;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class UnreadableFields;

class StoredTexts
{
public:
    explicit StoredTexts(UnreadableFields& unreadable) : m_unreadable(unreadable) {}

    // Forgets every field shown before.
    void reset() { m_fields.clear(); }

    // Shows stored, the text of a column read as bytes, in the edit of field.
    void show(QLineEdit* edit, const QString& field, const QString& stored, const QByteArray& bytes);
    void show(QPlainTextEdit* edit, const QString& field, const QString& stored, const QByteArray& bytes);
    // A date or time edit that shows the stored text it was read from (written otherwise, as
    // "2030/1/5" for 2030/01/05): that text comes back while the edit holds the value it showed.
    void shown(QDateTimeEdit* edit, const QString& stored);

    // What to store from each field: the stored text while the field is as it was shown, else what
    // the field holds (for a date or time edit: shownText, its value as the dialog writes it).
    QString text(const QLineEdit& edit) const;
    QString text(const QPlainTextEdit& edit) const;
    QString text(const QDateTimeEdit& edit, const QString& shownText) const;

private:
    struct Field {
        const QObject* edit;
        QString stored;
        QString shownText; // a text field's text just after it was shown
        QDateTime shownAt; // a date or time edit's value then
    };
    const Field* find(const QObject* edit) const;
    void add(const QObject* edit, const QString& stored, const QString& shownText,
             const QDateTime& shownAt = {});

    UnreadableFields& m_unreadable;
    std::vector<Field> m_fields;
};

// The text of a memo as it is stored: its lines joined by LF, a line break typed with Shift+Enter
// (U+2028) one too; every other character as it stands, a no-break space included.
QString memoText(const QPlainTextEdit& memo);
