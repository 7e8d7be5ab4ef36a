// The main window on the offscreen platform with property-staff card rows, scripted boxes and
// dialogs, a fixed clock and the simulated reader behind COM1; shared by the page and dialog tests.
#pragma once

#include "CardReaderSim.h"
#include "DataModule.h"
#include "Forms.h"
#include "LocalConfig.h"
#include "LoginSession.h"
#include "MainUnit.h"
#include "PropertyPage.h"
#include "RegionalFormat.h"
#include "ReportList.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessages.h"
#include "SerialUnit.h"
#include "TempDatabase.h"

#include <QMap>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace wytest {

// Boxes answered from a script, remembering where the progress bar stood at each.
class ProgressMessages : public ScriptedMessages {
public:
    int show(const MessageRequest& request) override
    {
        progressAtBox.push_back(MainForm && MainForm->ProgressBar1 ? MainForm->ProgressBar1->value() : -1);
        return ScriptedMessages::show(request);
    }
    std::vector<int> progressAtBox;
};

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

class WyCardUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoginUserName = QStringLiteral("admin");
        LoginUserRight = QStringLiteral("1");
        Clock::install(&clock);
        m_sleepHook = SetSleepHook([](int) {});
        LocalConfig::setValue(QStringLiteral("ports/COM1"), sim.path());
    }
    void TearDown() override
    {
        main.reset();
        SetSleepHook(m_sleepHook);
        Clock::install(nullptr);
    }

    TPropertyPage& open()
    {
        main = std::make_unique<TMainForm>(messages, dialogs);
        MainForm = main.get();
        main->FormCreate();
        createForms(main.get());
        main->show();
        return page();
    }
    TPropertyPage& page() { return *main->propertyPage; }
    ReportList& list() { return *main->wuyelv; }
    QStringList captions()
    {
        QStringList out;
        for (int r = 0; r < list().items().rowCount(); ++r)
            out << list().items().cell(r, 0);
        return out;
    }
    void selectRow(int row)
    {
        list().selectRow(row);
        ASSERT_EQ(list().selectedRow(), row);
    }
    std::optional<Record> wyRow(const QString& number)
    {
        return DM4->wuyeADO.findFirst({{QStringLiteral("卡号"), number}});
    }

    TempDatabase db;
    FixedClock clock{QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9))};
    ProgressMessages messages;
    ScriptedDialogs dialogs;
    CardReaderSim sim;
    std::unique_ptr<TMainForm> main;
    SleepHook m_sleepHook;
};

} // namespace wytest
