// A report-style list (the caption in column 0, sub-items after it) that holds hundreds of
// thousands of rows cheaply: each row is kept as one packed UTF-8 text, split only when shown.
#pragma once

#include "TextRow.h"

#include <QAbstractTableModel>
#include <QCollatorSortKey>
#include <QStringList>
#include <QTreeView>
#include <functional>
#include <optional>
#include <vector>

// One cell of a row prepared for comparison; absent when the row has no such sub-item.
struct SortCell {
    bool present = false;
    QString text;
    std::optional<QCollatorSortKey> localeKey; // for sub-items (locale comparison)
};

// Sort direction shared by every list of the main window; starts false (see MainForm).
extern bool SortAscending;

// The two comparers of the column-click sorting; c is the clicked column (0 = caption).
int SortByText(const SortCell& a, const SortCell& b, int c);
int SortByNumber(const SortCell& a, const SortCell& b, int c);

using Comparer = int (*)(const SortCell&, const SortCell&, int);

class ReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ReportModel(QObject* parent = nullptr);

    void setColumns(const QStringList& headers);
    void setCheckable(bool on) { m_checkable = on; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Rows: cells[0] is the caption, the rest are its sub-items (a row may have fewer).
    void clear();
    void reserve(int n) { m_rows.reserve(size_t(n)); }
    // rowId is the identity of the database row the list row shows (-1: none); edit, delete,
    // details and card making act on that row, never on one found again by the row's texts.
    int addRow(const QStringList& cells, qint64 rowId = -1);
    void setRows(std::vector<QStringList>&& rows, std::vector<qint64>&& rowIds = {});
    void setRows(std::vector<TextRow>&& rows, std::vector<qint64>&& rowIds = {});
    void removeRowAt(int row);
    // Removes every row whose flag is set, in one pass; the other rows keep their order and ticks.
    void removeRows(const std::vector<bool>& remove);
    void setRow(int row, const QStringList& cells);
    QStringList row(int row) const;
    QString cell(int row, int column) const;
    int cellCount(int row) const;
    qint64 rowId(int row) const { return m_rows[size_t(row)].rowId; }
    void setRowId(int row, qint64 rowId) { m_rows[size_t(row)].rowId = rowId; }
    // The list row showing this database row, or -1.
    int findRowId(qint64 rowId) const;
    bool isChecked(int row) const { return m_rows[size_t(row)].checked; }
    void setChecked(int row, bool on);

    // Stable sort by one column with one of the comparers.
    void sortBy(Comparer comparer, int column);

private:
    struct Row {
        TextRow text;
        bool checked = false;
        qint64 rowId = -1;
    };

    QStringList m_headers;
    std::vector<Row> m_rows;
    bool m_checkable = false;
};

class ReportList : public QTreeView {
    Q_OBJECT
public:
    explicit ReportList(const QString& objectName, const QStringList& headers, QWidget* parent = nullptr);

    ReportModel& items() { return *m_model; }
    const ReportModel& items() const { return *m_model; }

    // Lines between the rows and the columns, as a grid.
    void setGridLines(bool on);
    bool gridLines() const { return m_gridLines; }

    int selectedRow() const; // -1 when none
    void selectRow(int row);
    void clearSelectionAll();

signals:
    void columnClicked(int column);
    // The selection changed, however it moved: a click, the keys, a drag, the program, a row
    // removed. Not told when all rows are replaced: the selection silently goes with them.
    void selectionMoved();
    // A click on the row that was selected already: the click itself moved no selection.
    void selectedRowClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    ReportModel* m_model;
    bool m_gridLines = false;
    bool m_selectionMovedSincePress = false;
};
