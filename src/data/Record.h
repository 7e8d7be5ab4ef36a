// One row of a table as texts, its fields found by name without regard to letter case.
#pragma once

#include "DataError.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

// The column names of one table, in field order, with a case-blind index.
class ColumnSet {
public:
    explicit ColumnSet(QStringList names);
    const QStringList& names() const { return m_names; }
    int indexOf(QStringView name) const; // -1 when absent
    int size() const { return int(m_names.size()); }

private:
    QStringList m_names;
    QHash<QString, int> m_index; // keyed by the lower-cased name
};

class Record {
public:
    Record() = default;
    Record(std::shared_ptr<const ColumnSet> columns, QStringList values, qint64 rowId);

    qint64 rowId() const { return m_rowId; }
    bool isNew() const { return m_rowId < 0; }
    bool hasField(QStringView name) const;

    // The field's text; NULL reads as the empty text. An unknown field raises DataError.
    QString value(QStringView name) const;
    // Sets the field's text. On a stored row, the text the field was read as leaves it unwritten:
    // it keeps its stored value byte for byte, whatever the bytes (not UTF-8), the storage class
    // (a number, a blob) or NULL behind that text.
    void setValue(QStringView name, const QString& text);

    const ColumnSet& columns() const { return *m_columns; }
    const QStringList& values() const { return m_values; }
    const QList<bool>& changed() const { return m_changed; }

private:
    int fieldIndex(QStringView name) const;

    std::shared_ptr<const ColumnSet> m_columns;
    QStringList m_values;
    QStringList m_read; // the texts the row was read with
    QList<bool> m_changed;
    qint64 m_rowId = -1;
};
