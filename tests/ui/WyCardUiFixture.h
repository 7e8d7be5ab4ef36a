// The main window on the offscreen platform with property-staff card rows, scripted boxes and
// dialogs, a fixed clock and the simulated reader behind COM1; shared by the page and dialog tests.
#pragma once

#include "Forms.h"
#include "GroupBoxTick.h"
#include "MainWindowBase.h"
#include "PropertyPage.h"
#include "ReportList.h"
#include "TickedLists.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QTabWidget>
#include <QTest>

namespace wytest {

// A wuyecard row: the given columns over an active card 65001 of 赵六.
inline qint64 addWyCard(const QMap<QString, QString>& columns = {})
{
    QMap<QString, QString> base = {{"卡号", "65001"},  {"持卡人姓名", "赵六"}, {"持卡人电话", "010-1234"},
                                   {"所属部门", "保安部"}, {"注销状态", "0"},      {"有效期至", ""},
                                   {"备注", "夜班"}};
    for (auto it = columns.begin(); it != columns.end(); ++it)
        base[it.key()] = it.value();
    Record row = DM4->wuyeADO.newRecord();
    for (auto it = base.begin(); it != base.end(); ++it)
        row.setValue(it.key(), it.value());
    return DM4->wuyeADO.append(row).rowId();
}

class WyCardUiTest : public ReaderWindowBase {
protected:
    TPropertyPage& open()
    {
        ReaderWindowBase::open();
        return page();
    }
    TPropertyPage& page() { return *main->propertyPage; }
    ReportList& list() { return *main->wuyelv; }
    QStringList captions() { return listCaptions(list().items()); }
    void selectRow(int row)
    {
        list().selectRow(row);
        ASSERT_EQ(list().selectedRow(), row);
    }
    // Selects a row as the operator does: the page in front, a click on the row.
    void clickRow(int row)
    {
        main->mpc->setCurrentWidget(&page());
        const QRect r = list().visualRect(list().items().index(row, 0));
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_EQ(list().selectedRow(), row);
    }
    // Types text into a date edit from its start, as the operator does after clicking into it.
    static void typeDate(QLineEdit& edit, const QString& digits)
    {
        QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(2, edit.height() / 2));
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClicks(&edit, digits);
    }
    std::optional<Record> wyRow(const QString& number)
    {
        return DM4->wuyeADO.findFirst({{QStringLiteral("卡号"), number}});
    }
};

} // namespace wytest
