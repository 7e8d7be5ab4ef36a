// Shared helpers of the card tests: owner rows, elevator rows, floor mask texts, a reader on a
// pseudo-terminal behind COM1, and a flow host that records what the window would show.
#pragma once

#include "CardFlow.h"
#include "CardReaderSim.h"
#include "DataModule.h"
#include "LocalConfig.h"
#include "ScriptedMessages.h"
#include "SerialUnit.h"
#include "TempDatabase.h"

#include <QMap>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace cardtest {

// A FloorMaskText with the given floor items set (item k is character 8(k div 8) + 8 - (k mod 8)).
inline QString floorText(std::initializer_list<int> items)
{
    QString text(64, u'0');
    for (int k : items)
        text[8 * (k / 8) + 8 - (k % 8) - 1] = u'1';
    return text;
}

inline void addElevator(const QString& name, const QString& number, const QString& top = QStringLiteral("20"))
{
    Record row = DM4->devADO.newRecord();
    row.setValue(u"ControlName", name);
    row.setValue(u"ControlNo", number);
    row.setValue(u"顶层楼层", top);
    row.setValue(u"地下楼层", QStringLiteral("4"));
    DM4->devADO.append(row);
}

// An owner row: the given columns over a plain valid owner without limits.
inline void addOwner(const QMap<QString, QString>& columns)
{
    QMap<QString, QString> all = {{"卡号", "1"},        {"姓名", "张三"},     {"住址", "1栋101"},
                                  {"电话", "13800000000"}, {"注销", "1"},       {"限制类型", "00"},
                                  {"时段标志", "0"},     {"星期限制", "0000000"}, {"起始时间", "01:00:00"},
                                  {"截止时间", "23:59:59"}, {"收费标志", "0"},   {"创建日期", "2024/05/06"},
                                  {"创建时间", "09:10:11"}};
    for (auto it = columns.begin(); it != columns.end(); ++it)
        all[it.key()] = it.value();
    Record row = DM4->yuserADO.newRecord();
    for (auto it = all.begin(); it != all.end(); ++it)
        row.setValue(it.key(), it.value());
    DM4->yuserADO.append(row);
}

inline int storageRows() { return DM4->ICcardADO.recordCount(); }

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
    void appendCardRecordRow(const QStringList& row) override { listRows.push_back(row); }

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
