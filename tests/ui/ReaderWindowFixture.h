// The real main window over a fresh database, with scripted boxes and dialogs, a fixed clock and
// a simulated card reader-writer behind COM1 (the settings row's port).
#pragma once

#include "CardBlocks.h"
#include "CardReaderSim.h"
#include "DataModule.h"
#include "Forms.h"
#include "LocalConfig.h"
#include "LoginSession.h"
#include "MainUnit.h"
#include "RegionalFormat.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessages.h"
#include "SerialUnit.h"
#include "TempDatabase.h"

#include <QProgressBar>
#include <gtest/gtest.h>
#include <memory>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoginUserName = QStringLiteral("admin");
        LoginUserRight = QStringLiteral("1");
        Clock::install(&clock);
        m_sleepHook = SetSleepHook([](int) {});
        LocalConfig::setValue(QStringLiteral("ports/COM1"), reader.path());
    }
    void TearDown() override
    {
        main.reset();
        SetSleepHook(m_sleepHook);
        Clock::install(nullptr);
    }

    TMainForm& open()
    {
        main = std::make_unique<TMainForm>(messages, dialogs);
        MainForm = main.get();
        main->FormCreate();
        createForms(main.get());
        main->show();
        return *main;
    }

    // Image block k (0-14) of the card on the reader, sectors 1 to 5.
    testblocks::Block cardBlock(int k) const
    {
        return reader.card()->blocks[size_t(testblocks::cardBlock(k))];
    }

    TempDatabase db;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(16, 30, 5))};
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    CardReaderSim reader;
    std::unique_ptr<TMainForm> main;

private:
    SleepHook m_sleepHook;
};
