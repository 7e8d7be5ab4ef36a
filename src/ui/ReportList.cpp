/*
 * Backs a flat report list: ReportModel keeps each row as a packed TextRow plus a tick flag and a
 * database row id, and ReportList is the tree view that shows it without root decoration. Rows
 * come in through addRow, or through setRows, which resets the model; removing, ticking and
 * replacing rows notify the view with the matching Qt model signals. Column-click sorting goes
 * through sortBy, which builds one SortCell per row and orders row indices with a stable merge
 * sort using SortByText or SortByNumber. It then remaps persistent indexes so the selection
 * follows its row. The shared SortAscending flag reverses every comparer result while it is false.
 */
#include "ReportList.h"

#include "Conversions.h"

#include <QCollator>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyledItemDelegate>

// Read by directed on every comparison, so changing it between sorts changes the order the next
// sortBy gives in every list.
bool SortAscending = false;

namespace {

// Ordinal comparison that folds only the letters a to z.
int compareAsciiCaseBlind(const QString& a, const QString& b)
{
    // Compares UTF-16 units up to the shorter length, shifting only a to z up to A to Z: "abc"
    // against "ABD" matches for two units, then C < D gives -1; '_' lies after 'Z', so it sorts
    // after every letter.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // A common prefix is decided by length, so "ab" comes before "abc"; equal lengths and equal
    // units give 0.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// While SortAscending is false the result is negated: a -1 from a comparer becomes 1 and puts that
// row later, so descending is the default.
int directed(int result) { return SortAscending ? result : -result; }

QCollator& localeCollator()
{
    // Built once on first use with the default locale of that moment and case-insensitive;
    // sortBy's keys and SortByText's direct comparisons share it, so they agree.
    static QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// Bottom-up merge sort over row indices: stable, and safe with a comparer that is not a strict
// weak ordering (SortByNumber calls texts that are not numbers equal to everything).
template <typename Less>
void mergeSort(std::vector<int>& idx, Less less)
{
    std::vector<int> tmp(idx.size());
    // Each pass merges neighbouring runs of length width into tmp and then swaps, so idx holds
    // runs twice as long; 5 rows take passes of width 1, 2 and 4, and zero or one index skips the
    // loop.
    for (size_t width = 1; width < idx.size(); width *= 2) {
        for (size_t lo = 0; lo < idx.size(); lo += 2 * width) {
            const size_t mid = std::min(lo + width, idx.size());
            const size_t hi = std::min(lo + 2 * width, idx.size());
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                tmp[k++] = less(idx[j], idx[i]) ? idx[j++] : idx[i++];
            while (i < mid)
                tmp[k++] = idx[i++];
            while (j < hi)
                tmp[k++] = idx[j++];
        }
        // Every position from 0 to the end was written in this pass, so nothing stale in tmp
        // survives the swap.
        idx.swap(tmp);
    }
}

// Paints each cell as usual, then its right and bottom edge in the palette's grid colour.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // save and restore keep the grid pen out of the painting of later cells.
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        const QRect r = option.rect;
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }
};

} // namespace

int SortByText(const SortCell& a, const SortCell& b, int c)
{
    int result = 0;
    // The caption uses the ordinal compare that folds only ASCII letters, and sub-items use the
    // locale. When either sub-item is absent, result stays 0 and the rows keep their relative
    // place.
    if (c == 0) {
        result = compareAsciiCaseBlind(a.text, b.text);
    } else if (a.present && b.present) {
        // Sort keys exist only when sortBy made them; otherwise the collator compares the texts
        // directly.
        if (a.localeKey && b.localeKey)
            result = a.localeKey->compare(*b.localeKey);
        else
            result = localeCollator().compare(a.text, b.text);
    }
    return directed(result);
}

int SortByNumber(const SortCell& a, const SortCell& b, int c)
{
    int x = 0, y = 0;
    // An absent cell or a text that tryStrToInt rejects ends the comparison as a tie.
    if (!a.present || !b.present || !tryStrToInt(a.text, x) || !tryStrToInt(b.text, y))
        return 0;
    // The difference is taken in 64 bits, so 2147483647 against -1 gives a positive sign rather
    // than wrapping round.
    const qint64 diff = qint64(x) - qint64(y);
    const int sign = diff < 0 ? -1 : (diff > 0 ? 1 : 0);
    return directed(sign);
}

ReportModel::ReportModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReportModel::setColumns(const QStringList& headers)
{
    // A reset makes attached views ask again for the column count and the headers.
    beginResetModel();
    m_headers = headers;
    endResetModel();
}

// Only the invisible root has children, which keeps the table flat.
int ReportModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int ReportModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_headers.size()); }

// r must index an existing row, here and in cell and cellCount.
QStringList ReportModel::row(int r) const { return m_rows[size_t(r)].text.cells(); }

QString ReportModel::cell(int r, int column) const { return m_rows[size_t(r)].text.cell(column); }

int ReportModel::cellCount(int r) const { return m_rows[size_t(r)].text.cellCount(); }

QVariant ReportModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cell(index.row(), index.column());
    // A tick box shows only in column 0 and only after setCheckable(true).
    if (role == Qt::CheckStateRole && m_checkable && index.column() == 0)
        return m_rows[size_t(index.row())].checked ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool ReportModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !m_checkable || index.column() != 0)
        return false;
    // Only Qt::Checked ticks the row; PartiallyChecked or any other value unticks it.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_headers.size())
        return m_headers[section];
    return {};
}

Qt::ItemFlags ReportModel::flags(const QModelIndex& index) const
{
    // Without Qt::ItemIsEditable, cells change only through setRow.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_checkable && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void ReportModel::clear()
{
    beginResetModel();
    m_rows.clear();
    // shrink_to_fit gives back the memory of a large list, which clear alone would keep as
    // capacity.
    m_rows.shrink_to_fit();
    endResetModel();
}

int ReportModel::addRow(const QStringList& cells, qint64 rowId)
{
    const int r = int(m_rows.size());
    beginInsertRows({}, r, r);
    // New rows are appended unticked, so the returned index equals the old row count.
    m_rows.push_back({TextRow(cells), false, rowId});
    endInsertRows();
    return r;
}

void ReportModel::setRows(std::vector<QStringList>&& rows, std::vector<qint64>&& rowIds)
{
    std::vector<TextRow> packed;
    packed.reserve(rows.size());
    for (const auto& cells : rows)
        packed.emplace_back(cells);
    // The source strings are freed once packed, so both forms do not stay in memory together for
    // the rest of the load.
    rows.clear();
    setRows(std::move(packed), std::move(rowIds));
}

void ReportModel::setRows(std::vector<TextRow>&& rows, std::vector<qint64>&& rowIds)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        m_rows.push_back({std::move(rows[i]), false, i < rowIds.size() ? rowIds[i] : -1});
    rows.clear();
    rowIds.clear();
    endResetModel();
}

int ReportModel::findRowId(qint64 rowId) const
{
    // A linear scan in which the first row wins when ids repeat.
    for (size_t r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].rowId == rowId)
            return int(r);
    return -1;
}

void ReportModel::removeRowAt(int r)
{
    // r must be an existing row.
    beginRemoveRows({}, r, r);
    m_rows.erase(m_rows.begin() + r);
    endRemoveRows();
}

void ReportModel::removeRows(const std::vector<bool>& remove)
{
    beginResetModel();
    size_t kept = 0;
    for (size_t r = 0; r < m_rows.size(); ++r)
        if (r >= remove.size() || !remove[r]) {
            if (kept != r)
                m_rows[kept] = std::move(m_rows[r]);
            ++kept;
        }
    m_rows.resize(kept);
    endResetModel();
}

void ReportModel::setRow(int r, const QStringList& cells)
{
    m_rows[size_t(r)].text = TextRow(cells);
    // Every column of the row is reported as changed, because the packed text is replaced as a
    // whole.
    emit dataChanged(index(r, 0), index(r, columnCount() - 1));
}

void ReportModel::setChecked(int r, bool on)
{
    m_rows[size_t(r)].checked = on;
    // Only the check state of column 0 is reported.
    emit dataChanged(index(r, 0), index(r, 0), {Qt::CheckStateRole});
}

void ReportModel::sortBy(Comparer comparer, int column)
{
    // Locale sort keys serve only SortByText on a sub-item column, the one case that compares with
    // the collator.
    const bool locale = comparer == &SortByText && column > 0;
    std::vector<SortCell> keys(m_rows.size());
    for (size_t r = 0; r < m_rows.size(); ++r) {
        SortCell& k = keys[r];
        // Column 0 always counts as present; a sub-item counts only when the row has more cells
        // than the column index.
        k.present = column == 0 || cellCount(int(r)) > column;
        if (k.present) {
            k.text = cell(int(r), column);
            if (locale)
                k.localeKey = localeCollator().sortKey(k.text);
        }
    }
    std::vector<int> order(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Keys are built once per row, so the merge sort's comparisons split no packed rows.
    mergeSort(order, [&](int a, int b) { return comparer(keys[size_t(a)], keys[size_t(b)], column) < 0; });

    emit layoutAboutToBeChanged();
    // Persistent indexes, such as the selection and the current item, are taken after
    // layoutAboutToBeChanged and remapped before layoutChanged.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> newPos(m_rows.size());
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        // newPos maps each old row to its new one: with order 2, 0, 1, old row 0 moves to row 1,
        // and a selection on it follows.
        newPos[size_t(order[i])] = int(i);
        sorted.push_back(std::move(m_rows[size_t(order[i])]));
    }
    m_rows.swap(sorted);
    QModelIndexList after;
    for (const QModelIndex& idx : before)
        after << index(newPos[size_t(idx.row())], idx.column());
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

ReportList::ReportList(const QString& objectName, const QStringList& headers, QWidget* parent)
    : QTreeView(parent), m_model(new ReportModel(this))
{
    setObjectName(objectName);
    m_model->setColumns(headers);
    // setModel creates a new selection model, so the selectionChanged connection below has to come
    // after it.
    setModel(m_model);
    setRootIsDecorated(false);
    setUniformRowHeights(true); // keeps long lists fast
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(true);
    connect(header(), &QHeaderView::sectionClicked, this, &ReportList::columnClicked);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Set on any selection change; mousePressEvent clears it so that the following click can
        // tell whether its own press moved the selection.
        m_selectionMovedSincePress = true;
        emit selectionMoved();
    });
    // A press selects the row it lands on, so selectionMoved already told of a click on another
    // row; a click is told apart only when it landed on the row that was selected.
    connect(this, &QAbstractItemView::clicked, this, [this] {
        if (!m_selectionMovedSincePress)
            emit selectedRowClicked();
    });
}

void ReportList::mousePressEvent(QMouseEvent* event)
{
    // Cleared before the base handler, because the base handler's press is what changes the
    // selection and sets the flag again.
    m_selectionMovedSincePress = false;
    QTreeView::mousePressEvent(event);
}

void ReportList::setGridLines(bool on)
{
    m_gridLines = on;
    QAbstractItemDelegate* previous = itemDelegate();
    // The list owns the new delegate.
    setItemDelegate(on ? new GridDelegate(this) : new QStyledItemDelegate(this));
    // Only a delegate this list owns is removed, and its deletion waits for the event loop.
    if (previous && previous->parent() == this)
        previous->deleteLater();
}

int ReportList::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // With single selection there is at most one selected row, and the first one is returned.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ReportList::selectRow(int row)
{
    // An out-of-range row, -1 included, clears the selection instead of selecting.
    if (row < 0 || row >= m_model->rowCount()) {
        clearSelectionAll();
        return;
    }
    const QModelIndex idx = m_model->index(row, 0);
    // Rows widens the selection to every column of the row, and ClearAndSelect replaces any
    // earlier selection.
    selectionModel()->select(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    setCurrentIndex(idx);
    scrollTo(idx);
}

void ReportList::clearSelectionAll()
{
    // Only the selection is cleared; the current index stays where it is.
    selectionModel()->clearSelection();
}
