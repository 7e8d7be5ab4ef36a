// The real main window over a fresh database, with scripted boxes and dialogs, a fixed clock and
// no settling pauses; dialogs run as modal sessions that a test scripts step by step.
#pragma once

#include "DataModule.h"
#include "Forms.h"
#include "LoginSession.h"
#include "MainUnit.h"
#include "RegionalFormat.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessages.h"
#include "SerialUnit.h"
#include "TempDatabase.h"

#include <QDialog>
#include <QListWidget>
#include <gtest/gtest.h>
#include <memory>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoginUserName = QStringLiteral("admin");
        LoginUserRight = QStringLiteral("1");
        Clock::install(&clock);
        m_sleepHook = SetSleepHook([](int) {});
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

    // Queues one modal session of the next dialog shown: it is shown (its show handler runs), act
    // works on it, and a dialog that act left open is closed as the operator's 取消 would.
    template <typename D> void session(std::function<void(D&)> act)
    {
        dialogs.then([act](QDialog& d) {
            d.show();
            auto* dialog = qobject_cast<D*>(&d);
            EXPECT_TRUE(dialog) << d.objectName().toStdString();
            if (dialog)
                act(*dialog);
            if (d.isVisible())
                d.reject();
            return d.result();
        });
    }

    static QStringList texts(const QListWidget& list)
    {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << list.item(i)->text();
        return out;
    }

    TempDatabase db;
    FixedClock clock{QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9))};
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> main;
    SleepHook m_sleepHook;
};
