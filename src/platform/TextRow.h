// A row of display texts kept compactly: the cells as UTF-8 joined by U+001F in one byte array.
// Long lists (hundreds of thousands of rows) hold their rows this way and split a row only when
// it is shown or compared.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

class TextRow {
public:
    static constexpr char Separator = '\x1f';

    TextRow() = default;
    explicit TextRow(const QStringList& cells);

    // Builds a row cell by cell, without an intermediate list.
    void append(QByteArrayView utf8Cell);
    void append(const QString& cell) { append(QByteArrayView(cell.toUtf8())); }
    void squeeze() { m_bytes.squeeze(); }
    void reserve(qsizetype bytes) { m_bytes.reserve(bytes); }

    QStringList cells() const;
    QString cell(int index) const; // empty when the row has no such cell
    int cellCount() const;
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    bool m_empty = true; // no cell appended yet (one empty cell differs from none)
};
