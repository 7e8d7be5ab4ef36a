// A check-list box: a fixed list of items, each with a tick, laid out in a given number of columns.
#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

class QCheckBox;

class CheckListBox : public QWidget {
    Q_OBJECT
public:
    CheckListBox(const QString& objectName, const QStringList& items, int columns, QWidget* parent = nullptr);

    int count() const { return int(m_boxes.size()); }
    QString itemText(int index) const;
    bool isChecked(int index) const;
    void setChecked(int index, bool on);
    // Ticks or unticks items first..last.
    void setRangeChecked(int first, int last, bool on);

    // The ticks of every item, in item order, into an array of the list's size.
    template <typename Ticks>
    Ticks ticks() const
    {
        Ticks t{};
        for (int i = 0; i < count() && i < int(t.size()); ++i)
            t[size_t(i)] = isChecked(i);
        return t;
    }

private:
    std::vector<QCheckBox*> m_boxes;
};
