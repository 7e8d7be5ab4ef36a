/*
 * Keeps a row's texts beside the texts it was read with, so that setValue flags only the fields
 * that really differ; field names resolve through a ColumnSet that every row of one read shares.
 */
#include "Record.h"

ColumnSet::ColumnSet(QStringList names) : m_names(std::move(names))
{
    for (int i = 0; i < m_names.size(); ++i)
        m_index.insert(m_names[i].toLower(), i);
}

int ColumnSet::indexOf(QStringView name) const { return m_index.value(name.toString().toLower(), -1); }

Record::Record(std::shared_ptr<const ColumnSet> columns, QStringList values, qint64 rowId)
    : m_columns(std::move(columns)), m_values(std::move(values)), m_rowId(rowId)
{
    m_values.resize(m_columns->size());
    m_read = m_values;
    m_changed.fill(false, m_columns->size());
}

int Record::fieldIndex(QStringView name) const
{
    const int i = m_columns ? m_columns->indexOf(name) : -1;
    if (i < 0)
        throw DataError(QStringLiteral("字段 '%1' 不存在").arg(name));
    return i;
}

bool Record::hasField(QStringView name) const { return m_columns && m_columns->indexOf(name) >= 0; }

QString Record::value(QStringView name) const { return m_values[fieldIndex(name)]; }

void Record::setValue(QStringView name, const QString& text)
{
    const int i = fieldIndex(name);
    m_values[i] = text;
    // A new row flags every field that is set, even to an empty text, so that append writes it; on
    // a stored row, setting the read text back clears the flag again.
    m_changed[i] = isNew() || text != m_read[i];
}
