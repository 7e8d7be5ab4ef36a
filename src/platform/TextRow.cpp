/*
 * Encodes a row as length-prefixed UTF-8 cells in one byte array. append() writes each length
 * seven bits at a time and readLength() decodes it. cells(), cell() and cellCount() each walk the
 * prefixes from the start, so cell(n) passes n cells first.
 */
#include "TextRow.h"

TextRow::TextRow(const QStringList& cells)
{
    for (const QString& c : cells)
        append(c);
    // Drops the spare capacity left by growing the array cell by cell.
    squeeze();
}

void TextRow::append(QByteArrayView utf8Cell)
{
    // Seven bits per byte, low bits first; the high bit says another byte follows.
    auto length = quint64(utf8Cell.size());
    do {
        // A 300-byte cell gets the prefix 0xAC 0x02: 300 & 0x7F is 0x2C, flagged to 0xAC because
        // 300 >> 7 is 2, and 2 ends the prefix.
        const auto low = char(length & 0x7F);
        length >>= 7;
        m_bytes += length ? char(low | 0x80) : low;
    } while (length);
    m_bytes += utf8Cell;
}

qsizetype TextRow::readLength(qsizetype& pos) const
{
    quint64 length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = quint8(m_bytes[pos++]);
        length |= quint64(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return qsizetype(length);
    }
}

QStringList TextRow::cells() const
{
    QStringList out;
    for (qsizetype pos = 0; pos < m_bytes.size();) {
        const qsizetype length = readLength(pos);
        out << QString::fromUtf8(m_bytes.constData() + pos, length);
        pos += length;
    }
    return out;
}

QString TextRow::cell(int index) const
{
    if (index < 0)
        return {};
    for (qsizetype pos = 0; pos < m_bytes.size(); --index) {
        const qsizetype length = readLength(pos);
        if (index == 0)
            return QString::fromUtf8(m_bytes.constData() + pos, length);
        pos += length;
    }
    return {};
}

int TextRow::cellCount() const
{
    int count = 0;
    for (qsizetype pos = 0; pos < m_bytes.size(); ++count) {
        const qsizetype length = readLength(pos);
        pos += length;
    }
    return count;
}
