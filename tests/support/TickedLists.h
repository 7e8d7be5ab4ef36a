// Reading and ticking the rows of a report list by their captions.
#pragma once

#include "ReportList.h"

#include <QStringList>

inline QStringList listCaptions(const ReportModel& list)
{
    QStringList out;
    for (int r = 0; r < list.rowCount(); ++r)
        out << list.cell(r, 0);
    return out;
}

// Ticks every row whose caption is one of captions.
inline void tickRows(ReportModel& list, const QStringList& captions)
{
    for (int r = 0; r < list.rowCount(); ++r)
        if (captions.contains(list.cell(r, 0)))
            list.setChecked(r, true);
}
