// One table of the community database. Rows are found, edited and deleted one at a time,
// every value travels as a bound parameter, and an edit or delete touches only the row it was
// given (the tables have no key, and duplicate rows exist).
#pragma once

#include "Record.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <functional>
#include <optional>
#include <vector>

// Column = value conditions, joined by " and "; the column "rowid" is the row id.
using Filter = QList<QPair<QString, QString>>;

class TableQuery {
public:
    TableQuery(QString connectionName, QString table);

    const QString& tableName() const { return m_table; }

    // Field names in field order; re-read after the schema changed.
    QStringList fieldNames() const;
    bool hasField(QStringView name) const;
    void refreshFields();

    // Number of rows matching the filter (all rows for an empty filter).
    int recordCount(const Filter& filter = {}) const;

    // The first matching row in table order.
    std::optional<Record> findFirst(const Filter& filter = {}) const;

    // The row with this row id (the identity a list row keeps), if it still exists.
    std::optional<Record> findByRowId(qint64 rowId) const;

    // Every matching row in table order.
    QList<Record> findAll(const Filter& filter = {}) const;

    // Streams the matching rows in table order; columns limits what is read (empty: all).
    // The Record passed holds only the requested columns.
    void forEach(const Filter& filter, const QStringList& columns,
                 const std::function<void(const Record&)>& visit) const;

    // The fast path for long lists: streams the matching rows in table order as raw UTF-8 cells
    // (NULL as an empty cell), straight from the database engine.
    // RowOrder::Any lets the engine read the rows in whatever order is cheapest (from an index
    // that holds the columns), for callers that only collect values.
    enum class RowOrder { Table, Any };
    // The column name "rowid" reads each row's row id.
    using RawRowVisitor = std::function<void(const QByteArrayView* cells, int count)>;
    void forEachRaw(const Filter& filter, const QStringList& columns, const RawRowVisitor& visit,
                    RowOrder order = RowOrder::Table) const;
    // The same, with each row's row id (the identity a list row keeps).
    using RawRowIdVisitor = std::function<void(qint64 rowId, const QByteArrayView* cells, int count)>;
    void forEachRaw(const Filter& filter, const QStringList& columns, const RawRowIdVisitor& visit,
                    RowOrder order = RowOrder::Table) const;

    // The bytes each of columns holds in row rowId, as the engine stores them: a text as written
    // (UTF-8 or not), a number as its text, NULL as nothing. Empty when the row is gone.
    QHash<QString, QByteArray> storedBytes(qint64 rowId, const QStringList& columns) const;

    // The same over the rows that match filter and hold value in at least one of anyColumns
    // (an owner's eight elevator slots, for example), in one statement.
    void forEachRawAny(const Filter& filter, const QStringList& anyColumns, const QString& value,
                       const QStringList& columns, const RawRowVisitor& visit) const;

    // A detached row with every field empty, to fill and append.
    Record newRecord() const;

    // Inserts the row (its non-empty and changed fields); returns it with its row id.
    Record append(const Record& row);

    // Writes the changed fields of this one row back.
    void post(const Record& row);

    // Deletes this one row.
    void remove(const Record& row);

    // For each value set in order: deletes the first row (in table order) whose columns equal
    // those values, if there is one. One prepared statement serves every set, so thousands of
    // deletions stay fast; run it inside DM4->transaction for all-or-nothing. Returns how many
    // rows were deleted.
    int removeFirstMatches(const QStringList& columns, const std::vector<QStringList>& valueSets);

    // Deletes the rows with these row ids (those still there), with one prepared statement; run it
    // inside DM4->transaction for all-or-nothing. Returns how many rows were deleted.
    int removeRowIds(const std::vector<qint64>& rowIds);

    // Settings tables: the first row, edited in place, or inserted when the table is empty.
    void editFirst(const std::function<void(Record&)>& change);

private:
    void forEachRawRows(const Filter& filter, const QStringList& anyColumns, const QString& value,
                        const QStringList& columns, const RawRowIdVisitor& visit, RowOrder order) const;
    // The connection for a read, and for a write (connectionFor).
    QSqlDatabase db() const;
    QSqlDatabase writableDb();
    std::shared_ptr<const ColumnSet> columns() const;
    QString whereClause(const Filter& filter) const;

    QString m_connection;
    QString m_table;
    mutable std::shared_ptr<const ColumnSet> m_columns;
};

// Quotes an identifier for SQL (names come from the program, never from input).
QString quoteIdentifier(const QString& name);
