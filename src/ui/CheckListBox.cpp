// The check-list box: a grid of ticks over a fixed list of items.
#include "CheckListBox.h"

#include <QCheckBox>
#include <QGridLayout>

CheckListBox::CheckListBox(const QString& objectName, const QStringList& items, int columns, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(12);
    for (int i = 0; i < items.size(); ++i) {
        auto* box = new QCheckBox(items[i]);
        // Items fill row by row, left to right: with 3 columns, item 4 lands in row 1, column 1.
        // columns must be at least 1.
        grid->addWidget(box, i / columns, i % columns);
        m_boxes.push_back(box);
    }
}

// at() throws std::out_of_range for an index outside the list.
QString CheckListBox::itemText(int index) const { return m_boxes.at(size_t(index))->text(); }

bool CheckListBox::isChecked(int index) const { return m_boxes.at(size_t(index))->isChecked(); }

void CheckListBox::setChecked(int index, bool on) { m_boxes.at(size_t(index))->setChecked(on); }

void CheckListBox::setRangeChecked(int first, int last, bool on)
{
    // A last index beyond the end stops at the final item; first greater than last changes
    // nothing.
    for (int i = first; i <= last && i < count(); ++i)
        m_boxes[size_t(i)]->setChecked(on);
}
