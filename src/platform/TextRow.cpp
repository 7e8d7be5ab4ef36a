#include "TextRow.h"

TextRow::TextRow(const QStringList& cells)
{
    for (const QString& c : cells)
        append(c);
    squeeze();
}

void TextRow::append(QByteArrayView utf8Cell)
{
    if (!m_empty)
        m_bytes += Separator;
    m_bytes += utf8Cell;
    m_empty = false;
}

QStringList TextRow::cells() const
{
    QStringList out;
    if (m_empty)
        return out;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = m_bytes.indexOf(Separator, start);
        if (end < 0) {
            out << QString::fromUtf8(m_bytes.constData() + start, m_bytes.size() - start);
            return out;
        }
        out << QString::fromUtf8(m_bytes.constData() + start, end - start);
        start = end + 1;
    }
}

QString TextRow::cell(int index) const
{
    if (m_empty || index < 0)
        return {};
    qsizetype start = 0;
    for (int i = 0; i < index; ++i) {
        start = m_bytes.indexOf(Separator, start);
        if (start < 0)
            return {};
        ++start;
    }
    qsizetype end = m_bytes.indexOf(Separator, start);
    if (end < 0)
        end = m_bytes.size();
    return QString::fromUtf8(m_bytes.constData() + start, end - start);
}

int TextRow::cellCount() const { return m_empty ? 0 : int(m_bytes.count(Separator)) + 1; }
