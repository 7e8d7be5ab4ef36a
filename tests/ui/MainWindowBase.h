// What the main-window fixtures share: the real main window over a fresh database with scripted
// boxes and dialogs, a fixed clock and no settling pauses, and optionally the simulated card
// reader-writer behind COM1.
#pragma once

#include "CardReaderSim.h"
#include "DataModule.h"
#include "LocalConfig.h"
#include "LoginSession.h"
#include "MainUnit.h"
#include "OpenMainForm.h"
#include "QStringPrinter.h"
#include "RegionalFormat.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessages.h"
#include "SerialUnit.h"
#include "TempDatabase.h"

#include <QListWidget>
#include <QProgressBar>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Boxes answered from a script, remembering where the main window's progress bar stood at each.
class ProgressMessages : public ScriptedMessages {
public:
    int show(const MessageRequest& request) override
    {
        progressAtBox.push_back(MainForm && MainForm->ProgressBar1 ? MainForm->ProgressBar1->value() : -1);
        return ScriptedMessages::show(request);
    }
    std::vector<int> progressAtBox;
};

// Signed in as an administrator; open() creates the window as start-up does and shows it.
class MainWindowBase : public ::testing::Test {
protected:
    explicit MainWindowBase(const QDateTime& now = QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9))) : clock(now) {}

    void SetUp() override
    {
        LoginUserName = QStringLiteral("admin");
        LoginUserRight = QStringLiteral("1");
        Clock::install(&clock);
        m_sleepHook = SetSleepHook([](int) {}); // the settling pause before a serial request
    }
    void TearDown() override
    {
        main.reset();
        SetSleepHook(m_sleepHook);
        Clock::install(nullptr);
    }

    TMainForm& open()
    {
        main = openMainForm(messages, dialogs);
        return *main;
    }

    // The texts of a plain list's items, in order.
    static QStringList texts(const QListWidget& list)
    {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << list.item(i)->text();
        return out;
    }

    TempDatabase db;
    FixedClock clock;
    ProgressMessages messages;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> main;

private:
    SleepHook m_sleepHook;
};

// The same with the simulated card reader-writer behind COM1 (the settings row's port).
class ReaderWindowBase : public MainWindowBase {
protected:
    using MainWindowBase::MainWindowBase;

    void SetUp() override
    {
        MainWindowBase::SetUp();
        LocalConfig::setValue(QStringLiteral("ports/COM1"), sim.path());
    }

    CardReaderSim sim;
};
