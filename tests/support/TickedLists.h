// Reading and ticking the rows of a report list by their captions.
#pragma once

#include "ReportList.h"

#include <QStringList>
#include <QTest>

inline QStringList listCaptions(const ReportModel& list)
{
    QStringList out;
    for (int r = 0; r < list.rowCount(); ++r)
        out << list.cell(r, 0);
    return out;
}

// Every row of a ticked list as the operator sees it and as the page acts on it, in list order:
// its tick, caption, first sub-item and the database row it stands for, e.g. "[x] 7 张三 #3".
inline QStringList listState(const ReportModel& list)
{
    QStringList out;
    for (int r = 0; r < list.rowCount(); ++r)
        out << QStringLiteral("%1 %2 %3 #%4")
                   .arg(list.isChecked(r) ? QStringLiteral("[x]") : QStringLiteral("[ ]"), list.cell(r, 0),
                        list.cell(r, 1), QString::number(list.rowId(r)));
    return out;
}

// Ticks every row whose caption is one of captions.
inline void tickRows(ReportModel& list, const QStringList& captions)
{
    for (int r = 0; r < list.rowCount(); ++r)
        if (captions.contains(list.cell(r, 0)))
            list.setChecked(r, true);
}

// A left click on a row as an operator makes it: on the row's text, or on its tick box when
// onTickBox. The row is scrolled into view first.
inline void clickRow(ReportList* list, int row, bool onTickBox = false)
{
    const QModelIndex index = list->items().index(row, 0);
    list->scrollTo(index);
    const QRect r = list->visualRect(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      onTickBox ? QPoint(r.left() + 8, r.center().y()) : r.center());
}

// Clicks every row whose caption is one of captions, first to last, as clickRow does.
inline void clickRows(ReportList* list, const QStringList& captions, bool onTickBox = false)
{
    for (int r = 0; r < list->items().rowCount(); ++r)
        if (captions.contains(list->items().cell(r, 0)))
            clickRow(list, r, onTickBox);
}
