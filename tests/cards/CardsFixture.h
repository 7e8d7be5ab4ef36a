// Shared helpers of the card tests: owner rows, elevator rows, floor mask texts, a reader on a
// pseudo-terminal behind COM1, and a flow host that records what the window would show.
#pragma once

#include "CardFlow.h"
#include "CardReaderSim.h"
#include "Conversions.h"
#include "DataModule.h"
#include "LocalConfig.h"
#include "OwnerRows.h"
#include "QStringPrinter.h"
#include "ScriptedMessages.h"
#include "SerialUnit.h"
#include "TempDatabase.h"

#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace cardtest {

using testrows::floorText;

// The card tests' elevators have 20 floors above ground and 4 below.
inline void addElevator(const QString& name, const QString& number, const QString& top = QStringLiteral("20"))
{
    testrows::addElevator(name, number, top, QStringLiteral("4"));
}

// An owner row: the given columns over a plain valid owner with card number 1, a whole-day time
// window and no charge.
inline void addOwner(const QMap<QString, QString>& columns)
{
    QMap<QString, QString> base = testrows::plainOwner();
    base.insert({{"卡号", "1"}, {"起始时间", "01:00:00"}, {"截止时间", "23:59:59"}, {"收费标志", "0"}});
    testrows::addOwner(columns, base);
}

inline int storageRows() { return DM4->ICcardADO.recordCount(); }

// Runs act and expects it to raise ConvertError with exactly this message.
inline void expectRefused(const std::function<void()>& act, const QString& message)
{
    try {
        act();
        ADD_FAILURE() << "not refused: " << message.toStdString();
    } catch (const ConvertError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), message);
    }
}

// The refusal of a blacklist card number outside what the card takes.
inline QString blacklistRangeRefusal(const QString& number)
{
    return QStringLiteral("卡号“%1”无效：须为0到65534之间的整数").arg(number);
}

// Skips the builder's settling pause and remembers what was asked for.
class RecordedSleeps {
public:
    RecordedSleeps()
    {
        m_previous = SetSleepHook([this](int ms) { m_sleeps.push_back(ms); });
    }
    ~RecordedSleeps() { SetSleepHook(m_previous); }
    const std::vector<int>& sleeps() const { return m_sleeps; }

private:
    SleepHook m_previous;
    std::vector<int> m_sleeps;
};

// A card reader-writer with a card on it, reachable as COM1 (the settings row's port).
inline void mapCom1(const QString& device) { LocalConfig::setValue(QStringLiteral("ports/COM1"), device); }

// The flow's window: scripted boxes, a progress bar that remembers its value at each box, and
// the card-issue list rows.
class RecordingHost : public CardFlowHost, public OperationView, public MessageService {
public:
    MessageBoxes& spsm1() override { return m_spsm1; }
    MessageBoxes& spSkinMessage1() override { return m_spSkinMessage1; }
    MessageService& plainMessages() override { return *this; }
    OperationView& operationView() override { return *this; }
    void appendCardRecordRow(const CardRecordRow& row) override { listRows.push_back(row.cells); }

    void setProgress(int position) override { progress = position; }
    void appendMemo(const QString& line) override { memo << line; }

    int show(const MessageRequest& request) override
    {
        progressAtBox.push_back(progress);
        return scripted.show(request);
    }

    ScriptedMessages scripted;
    int progress = -1;
    std::vector<int> progressAtBox;
    std::vector<QStringList> listRows;
    QStringList memo;

private:
    MessageBoxes m_spsm1{*this};
    MessageBoxes m_spSkinMessage1{*this};
};

} // namespace cardtest
