// A row of display texts kept compactly: each cell as its UTF-8 length (a variable-length number,
// one byte below 128 bytes) followed by its UTF-8 bytes, all in one byte array. Any text a cell
// can hold fits, control characters included. Long lists (hundreds of thousands of rows) hold
// their rows this way and decode a row only when it is shown or compared.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

class TextRow {
public:
    TextRow() = default;
    explicit TextRow(const QStringList& cells);

    // Builds a row cell by cell, without an intermediate list.
    void append(QByteArrayView utf8Cell);
    void append(const QString& cell) { append(QByteArrayView(cell.toUtf8())); }
    void squeeze() { m_bytes.squeeze(); }
    // Room for cells of this many UTF-8 bytes in all, and their length prefixes.
    void reserve(qsizetype cellBytes, int cells) { m_bytes.reserve(cellBytes + cells); }

    QStringList cells() const;
    QString cell(int index) const; // empty when the row has no such cell
    int cellCount() const;

private:
    // Reads the length prefix at pos and moves pos past it.
    qsizetype readLength(qsizetype& pos) const;

    QByteArray m_bytes;
};
