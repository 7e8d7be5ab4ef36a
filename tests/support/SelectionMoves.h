// The ways the selection of a list moves from one row to another without a click on the new row:
// the keys, a mouse press released on another row, a drag over the rows, and the program.
#pragma once

#include "ReportList.h"

#include <QTest>
#include <ostream>

struct SelectionMove {
    const char* name;
    int from; // rows of a list of two rows or more
    int to;
    void (*move)(ReportList* list, int from, int to);
};

inline void PrintTo(const SelectionMove& move, std::ostream* os) { *os << move.name; }

inline QPoint rowCentre(ReportList* list, int row)
{
    return list->visualRect(list->items().index(row, 0)).center();
}

template <Qt::Key key>
void pressKey(ReportList* list, int, int)
{
    list->setFocus();
    QTest::keyClick(list, key);
}

inline void pressAndRelease(ReportList* list, int from, int to)
{
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowCentre(list, from));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowCentre(list, to));
}

// The button held down over the rows between, as a hand moves the mouse.
inline void drag(ReportList* list, int from, int to)
{
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowCentre(list, from));
    const int step = from < to ? 1 : -1;
    for (int row = from; row != to; row += step)
        QTest::mouseMove(list->viewport(), rowCentre(list, row + step));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowCentre(list, to));
}

// Moves between the rows 0 and 1; End, PageDown and their opposites reach those rows in a list of
// two.
inline const SelectionMove SelectionMoves[] = {
    {"Down", 0, 1, &pressKey<Qt::Key_Down>},
    {"Up", 1, 0, &pressKey<Qt::Key_Up>},
    {"End", 0, 1, &pressKey<Qt::Key_End>},
    {"Home", 1, 0, &pressKey<Qt::Key_Home>},
    {"PageDown", 0, 1, &pressKey<Qt::Key_PageDown>},
    {"PageUp", 1, 0, &pressKey<Qt::Key_PageUp>},
    {"PressReleasedOnTheNextRow", 0, 1, &pressAndRelease},
    {"PressReleasedOnThePreviousRow", 1, 0, &pressAndRelease},
    {"DragDown", 0, 1, &drag},
    {"DragUp", 1, 0, &drag},
    {"Program", 0, 1, [](ReportList* list, int, int to) { list->selectRow(to); }},
};
