#include "TableQuery.h"

#include "Connection.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <sqlite3.h>

namespace {

// Throws what statementError builds from the query's last error, named by what; every call in this
// file passes the table name.
[[noreturn]] void fail(const QSqlQuery& q, const QString& what)
{
    throw statementError(q, what);
}

// Qt takes a statement the engine failed to prepare (a lock, a journal it cannot roll back) for
// one without parameters: the failure would only surface as a parameter count mismatch.
void prepare(QSqlQuery& q, const QString& statement, const QString& what)
{
    if (!q.prepare(statement))
        fail(q, what);
}

void exec(QSqlQuery& q, const QString& what)
{
    if (!q.exec())
        fail(q, what);
}

// The first row a "SELECT rowid, *" query found, if any.
std::optional<Record> firstRow(QSqlQuery& q, const std::shared_ptr<const ColumnSet>& cols)
{
    // Column 0 holds the rowid, so field i sits at result column i + 1; cols must be the same
    // cached set that the caller's "*" expanded to.
    if (!q.next())
        return std::nullopt;
    QStringList values;
    for (int i = 0; i < cols->size(); ++i)
        values << q.value(i + 1).toString();
    return Record(cols, values, q.value(0).toLongLong());
}

} // namespace

// Doubles each double quote inside the name and wraps the result in double quotes, so a"b becomes
// "a""b".
QString quoteIdentifier(const QString& name)
{
    QString escaped = name;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

TableQuery::TableQuery(QString connectionName, QString table)
    : m_connection(std::move(connectionName)), m_table(std::move(table))
{
}

QSqlDatabase TableQuery::db() const { return connectionFor(m_connection, StatementUse::Read); }

QSqlDatabase TableQuery::writableDb() { return connectionFor(m_connection, StatementUse::Write); }

std::shared_ptr<const ColumnSet> TableQuery::columns() const
{
    // Read on first use and kept until refreshFields. A table that yields no columns counts as
    // absent and raises DataError; an empty set is never cached.
    if (!m_columns) {
        QSqlQuery q(db());
        // The table name goes in as a bound value, so it needs no quoting here.
        prepare(q, QStringLiteral("SELECT name FROM pragma_table_info(?)"), m_table);
        q.addBindValue(m_table);
        exec(q, m_table);
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        if (names.isEmpty())
            throw DataError(QStringLiteral("数据表 '%1' 不存在").arg(m_table));
        m_columns = std::make_shared<ColumnSet>(names);
    }
    return m_columns;
}

QStringList TableQuery::fieldNames() const { return columns()->names(); }

bool TableQuery::hasField(QStringView name) const { return columns()->indexOf(name) >= 0; }

// Only drops the cache; the next call that needs columns reads them again. Records already handed
// out keep the ColumnSet they share.
void TableQuery::refreshFields() { m_columns.reset(); }

QString TableQuery::whereClause(const Filter& filter) const
{
    if (filter.isEmpty())
        return {};
    QStringList parts;
    for (const auto& condition : filter) {
        // rowid is not a declared column, so it skips the field check. Every other name must
        // exist, or DataError is raised.
        if (condition.first.compare(u"rowid", Qt::CaseInsensitive) == 0) {
            parts << QStringLiteral("rowid = ?");
            continue;
        }
        if (!hasField(condition.first))
            throw DataError(QStringLiteral("字段 '%1' 不存在").arg(condition.first));
        parts << quoteIdentifier(condition.first) + QStringLiteral(" = ?");
    }
    // The clause holds only placeholders, so callers must bind the filter's values in the same
    // order. Example: {{"卡号","1"},{"rowid","5"}} gives ' WHERE "卡号" = ? AND rowid = ?'.
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

int TableQuery::recordCount(const Filter& filter) const
{
    QSqlQuery q(db());
    prepare(q, QStringLiteral("SELECT count(*) FROM ") + quoteIdentifier(m_table) + whereClause(filter),
            m_table);
    for (const auto& condition : filter)
        q.addBindValue(condition.second);
    exec(q, m_table);
    // count(*) always yields exactly one row, so the result of next() is not checked.
    q.next();
    return q.value(0).toInt();
}

void TableQuery::forEach(const Filter& filter, const QStringList& wanted,
                         const std::function<void(const Record&)>& visit) const
{
    auto cols = columns();
    std::shared_ptr<const ColumnSet> shape = cols;
    QString select = QStringLiteral("*");
    // With named columns, the Records get a ColumnSet of just those names in that order, so their
    // values line up with the SELECT list. Without them, the full cached set is shared.
    if (!wanted.isEmpty()) {
        QStringList quoted;
        for (const auto& name : wanted) {
            if (cols->indexOf(name) < 0)
                throw DataError(QStringLiteral("字段 '%1' 不存在").arg(name));
            quoted << quoteIdentifier(name);
        }
        select = quoted.join(u',');
        shape = std::make_shared<ColumnSet>(wanted);
    }
    QSqlQuery q(db());
    q.setForwardOnly(true);
    prepare(q,
            QStringLiteral("SELECT rowid, ") + select + QStringLiteral(" FROM ") + quoteIdentifier(m_table) +
                whereClause(filter) + QStringLiteral(" ORDER BY rowid"),
            m_table);
    for (const auto& condition : filter)
        q.addBindValue(condition.second);
    exec(q, m_table);
    const int n = shape->size();
    // Each Record gets values as it stands; the next row's assignments detach the list (Qt's
    // implicit sharing), so Records already visited keep their own texts.
    QStringList values;
    while (q.next()) {
        values.resize(n);
        for (int i = 0; i < n; ++i)
            values[i] = q.value(i + 1).toString();
        // visit runs while the query is still open and stepping, one row at a time.
        visit(Record(shape, values, q.value(0).toLongLong()));
    }
}

std::optional<Record> TableQuery::findFirst(const Filter& filter) const
{
    auto cols = columns();
    QSqlQuery q(db());
    q.setForwardOnly(true);
    // ORDER BY rowid LIMIT 1 makes "first" the lowest rowid among the matches, the same order the
    // other readers use.
    prepare(q,
            QStringLiteral("SELECT rowid, * FROM ") + quoteIdentifier(m_table) + whereClause(filter) +
                QStringLiteral(" ORDER BY rowid LIMIT 1"),
            m_table);
    for (const auto& condition : filter)
        q.addBindValue(condition.second);
    exec(q, m_table);
    return firstRow(q, cols);
}

std::optional<Record> TableQuery::findByRowId(qint64 rowId) const
{
    auto cols = columns();
    QSqlQuery q(db());
    q.setForwardOnly(true);
    prepare(q,
            QStringLiteral("SELECT rowid, * FROM ") + quoteIdentifier(m_table) +
                QStringLiteral(" WHERE rowid = ?"),
            m_table);
    q.addBindValue(rowId);
    exec(q, m_table);
    return firstRow(q, cols);
}

QList<Record> TableQuery::findAll(const Filter& filter) const
{
    QList<Record> rows;
    // Reads all columns, so each collected Record shares the cached ColumnSet.
    forEach(filter, {}, [&](const Record& r) { rows << r; });
    return rows;
}

// A rowid of -1 marks the row new. Record pads the empty value list to the column count.
Record TableQuery::newRecord() const { return Record(columns(), {}, -1); }

Record TableQuery::append(const Record& row)
{
    const auto& names = row.columns().names();
    QStringList cols, marks;
    QStringList values;
    for (int i = 0; i < names.size(); ++i) {
        // A field that is untouched and empty is left out, so the column keeps the table's
        // default; an empty text the caller set explicitly is still written.
        if (!row.changed()[i] && row.values()[i].isEmpty())
            continue;
        cols << quoteIdentifier(names[i]);
        marks << QStringLiteral("?");
        values << row.values()[i];
    }
    QSqlQuery q(writableDb());
    // When no field is left, DEFAULT VALUES inserts a row of defaults.
    if (cols.isEmpty())
        prepare(q,
                QStringLiteral("INSERT INTO ") + quoteIdentifier(m_table) + QStringLiteral(" DEFAULT VALUES"),
                m_table);
    else
        prepare(q,
                QStringLiteral("INSERT INTO ") + quoteIdentifier(m_table) + u'(' + cols.join(u',') +
                    QStringLiteral(") VALUES (") + marks.join(u',') + u')',
                m_table);
    for (const auto& v : values)
        q.addBindValue(v);
    exec(q, m_table);
    // The returned Record carries the engine's new rowid and takes the written values as its read
    // texts, so a later setValue compares against what was stored.
    return Record(columns(), row.values(), q.lastInsertId().toLongLong());
}

void TableQuery::post(const Record& row)
{
    // The rowid that append returns is dropped here, so the caller's Record keeps rowid -1.
    if (row.isNew()) {
        append(row);
        return;
    }
    const auto& names = row.columns().names();
    QStringList sets;
    QStringList values;
    for (int i = 0; i < names.size(); ++i) {
        if (!row.changed()[i])
            continue;
        sets << quoteIdentifier(names[i]) + QStringLiteral(" = ?");
        values << row.values()[i];
    }
    // Only flagged fields go into SET; with none flagged, no statement runs.
    if (sets.isEmpty())
        return;
    QSqlQuery q(writableDb());
    prepare(q,
            QStringLiteral("UPDATE ") + quoteIdentifier(m_table) + QStringLiteral(" SET ") + sets.join(u',') +
                QStringLiteral(" WHERE rowid = ?"),
            m_table);
    for (const auto& v : values)
        q.addBindValue(v);
    // Bound last, after the SET values, to match the order of the placeholders.
    q.addBindValue(row.rowId());
    exec(q, m_table);
}

void TableQuery::remove(const Record& row)
{
    // A row that was never stored has nothing to delete.
    if (row.isNew())
        return;
    QSqlQuery q(writableDb());
    prepare(q, QStringLiteral("DELETE FROM ") + quoteIdentifier(m_table) + QStringLiteral(" WHERE rowid = ?"),
            m_table);
    q.addBindValue(row.rowId());
    exec(q, m_table);
}

int TableQuery::removeFirstMatches(const QStringList& columns, const std::vector<QStringList>& valueSets)
{
    // This filter only shapes the WHERE clause and checks that each column exists. Its empty
    // values are never bound; each set is bound by position below.
    Filter shape;
    for (const QString& c : columns)
        shape.append({c, QString()});
    const QString table = quoteIdentifier(m_table);
    QSqlQuery q(writableDb());
    // The subquery picks the lowest matching rowid, so one run deletes at most one row even among
    // duplicates. Example: the sets {A,1} and {A,1} delete two of three identical rows.
    prepare(q,
            QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE rowid = (SELECT rowid FROM ") +
                table + whereClause(shape) + QStringLiteral(" ORDER BY rowid LIMIT 1)"),
            m_table);
    int removed = 0;
    for (const QStringList& values : valueSets) {
        for (int i = 0; i < columns.size(); ++i)
            q.bindValue(i, values.value(i));
        exec(q, m_table);
        // A set that matches no row adds 0, so the total counts only real deletions.
        removed += q.numRowsAffected();
    }
    return removed;
}

int TableQuery::removeRowIds(const std::vector<qint64>& rowIds)
{
    QSqlQuery q(writableDb());
    prepare(q, QStringLiteral("DELETE FROM ") + quoteIdentifier(m_table) + QStringLiteral(" WHERE rowid = ?"),
            m_table);
    int removed = 0;
    for (const qint64 id : rowIds) {
        // An id whose row is already gone affects no row and adds 0.
        q.bindValue(0, id);
        exec(q, m_table);
        removed += q.numRowsAffected();
    }
    return removed;
}

void TableQuery::editFirst(const std::function<void(Record&)>& change)
{
    // An empty table gets a new Record, which post turns into an insert. Otherwise the
    // lowest-rowid row is changed, and only its differing fields are updated.
    Record row = findFirst().value_or(newRecord());
    change(row);
    post(row);
}

void TableQuery::forEachRaw(const Filter& filter, const QStringList& wanted, const RawRowVisitor& visit,
                            RowOrder order) const
{
    // Drops the rowid argument for the plain visitor. Empty anyColumns and value add no OR group.
    forEachRawRows(
        filter, {}, {}, wanted,
        RawRowIdVisitor([&](qint64, const QByteArrayView* cells, int count) { visit(cells, count); }), order);
}

void TableQuery::forEachRaw(const Filter& filter, const QStringList& wanted, const RawRowIdVisitor& visit,
                            RowOrder order) const
{
    forEachRawRows(filter, {}, {}, wanted, visit, order);
}

QHash<QString, QByteArray> TableQuery::storedBytes(qint64 rowId, const QStringList& columns) const
{
    QHash<QString, QByteArray> bytes;
    // The id travels as text inside the filter. A row that is gone never reaches the visitor, so
    // the hash stays empty.
    forEachRaw({{QStringLiteral("rowid"), QString::number(rowId)}}, columns,
               RawRowVisitor([&](const QByteArrayView* cells, int count) {
                   // The cells are only views into the engine's buffers for this row, so
                   // toByteArray copies them before the next step.
                   for (int i = 0; i < count; ++i)
                       bytes.insert(columns[i], cells[i].toByteArray());
               }));
    return bytes;
}

void TableQuery::forEachRawAny(const Filter& filter, const QStringList& anyColumns, const QString& value,
                               const QStringList& wanted, const RawRowVisitor& visit) const
{
    forEachRawRows(
        filter, anyColumns, value, wanted,
        RawRowIdVisitor([&](qint64, const QByteArrayView* cells, int count) { visit(cells, count); }),
        RowOrder::Table);
}

void TableQuery::forEachRawRows(const Filter& filter, const QStringList& anyColumns, const QString& value,
                                const QStringList& wanted, const RawRowIdVisitor& visit, RowOrder order) const
{
    // The raw sqlite3 handle under Qt's driver; the C API hands over the engine's own bytes with
    // no QString decoding.
    sqlite3* sql = engineHandle(db().driver());
    if (!sql)
        throw DataError(QStringLiteral("数据库连接不可用"));
    const auto engineError = [&] {
        return statementError(QString::fromUtf8(sqlite3_db_filename(sql, "main")), m_table,
                              sqlite3_errcode(sql), QString::fromUtf8(sqlite3_errmsg(sql)));
    };

    auto cols = columns();
    const auto checked = [&](const QString& name) {
        if (cols->indexOf(name) < 0)
            throw DataError(QStringLiteral("字段 '%1' 不存在").arg(name));
        return quoteIdentifier(name);
    };
    QStringList quoted;
    for (const auto& name : wanted)
        quoted << (name.compare(u"rowid", Qt::CaseInsensitive) == 0 ? QStringLiteral("rowid") : checked(name));
    QString where = whereClause(filter);
    QStringList alternatives;
    for (const auto& name : anyColumns)
        alternatives << checked(name) + QStringLiteral(" = ?");
    // Example: a filter of 注销 = 0 and anyColumns {kzqno1, kzqno2} give ' WHERE "注销" = ? AND
    // ("kzqno1" = ? OR "kzqno2" = ?)'.
    if (!alternatives.isEmpty())
        where += (where.isEmpty() ? QStringLiteral(" WHERE (") : QStringLiteral(" AND (")) +
                 alternatives.join(QStringLiteral(" OR ")) + u')';
    // Without ORDER BY (RowOrder::Any), the engine may return the rows in any order.
    const QByteArray statement = (QStringLiteral("SELECT rowid") + (quoted.isEmpty() ? QString() : u',' + quoted.join(u',')) +
                                  QStringLiteral(" FROM ") + quoteIdentifier(m_table) + where +
                                  (order == RowOrder::Table ? QStringLiteral(" ORDER BY rowid") : QString()))
                                     .toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(sql, statement.constData(), int(statement.size()), &stmt, nullptr) != SQLITE_OK)
        throw engineError();
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);
    // The filter values come first, then value once for each alternative, matching the placeholder
    // order. The UTF-8 buffers live in bound because SQLITE_STATIC tells the engine not to copy
    // them.
    QList<QByteArray> bound;
    for (const auto& condition : filter)
        bound << condition.second.toUtf8();
    for (qsizetype i = 0; i < anyColumns.size(); ++i)
        bound << value.toUtf8();
    for (int i = 0; i < bound.size(); ++i)
        sqlite3_bind_text(stmt, i + 1, bound[i].constData(), int(bound[i].size()), SQLITE_STATIC);
    const int n = int(wanted.size());
    std::vector<QByteArrayView> cells(static_cast<size_t>(n));
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            // sqlite3_column_text gives a number as its text and NULL as a null pointer, which
            // becomes an empty view. column_bytes is read after it, so the length is that of the
            // text form.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i + 1));
            cells[size_t(i)] = QByteArrayView(text ? text : "", text ? sqlite3_column_bytes(stmt, i + 1) : 0);
        }
        // The views are valid only during this call; the next step may overwrite them.
        visit(sqlite3_column_int64(stmt, 0), cells.data(), n);
    }
    // Any end other than SQLITE_DONE raises the engine's error code and message. Rows already
    // visited stay visited.
    if (rc != SQLITE_DONE)
        throw engineError();
}
