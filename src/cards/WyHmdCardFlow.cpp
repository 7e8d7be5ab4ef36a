// The property-staff blacklist card flow.
#include "WyHmdCardFlow.h"

#include "DataModule.h"
#include "HmdCardFlow.h"

namespace {

const QString ColCardNo = QStringLiteral("卡号");
const QString ColState = QStringLiteral("注销状态");

void storeStates(const std::vector<CardListRow>& cancelled, const std::vector<CardListRow>& active,
                 OperationView& view)
{
    // Every state is written in one transaction. The progress starts at 60 and rises one point per
    // ten cancelled cards, capped at 100, so 250 cancelled cards end at 84; it is set to 80 before
    // the active cards.
    DM4->transaction([&] {
        int shown = -1;
        // Sends a position only when it differs from the last one sent, so ten cards share a
        // single call.
        const auto progress = [&](int position) {
            if (position != shown)
                view.setProgress(shown = position);
        };
        const auto store = [](const CardListRow& entry, const QString& state) {
            // An entry whose row can no longer be found is skipped.
            if (auto row = findListRow(DM4->wuyeADO, entry))
                postIfChanged(DM4->wuyeADO, *row, ColState, state);
        };
        for (size_t i = 0; i < cancelled.size(); ++i) {
            progress(std::min(100, 60 + int(i / 10)));
            store(cancelled[i], QStringLiteral("1"));
        }
        progress(80);
        for (const CardListRow& entry : active)
            store(entry, QStringLiteral("0"));
    });
}

} // namespace

WyCancelLists LoadWyCancelLists()
{
    WyCancelLists lists;
    DM4->wuyeADO.forEachRaw({}, {ColCardNo, QStringLiteral("持卡人姓名"), ColState, QStringLiteral("rowid")},
                            [&](const QByteArrayView* cells, int) {
                                // Only a state of exactly "0" counts as active; an empty state or
                                // any other state goes to cancelled.
                                ListRows& to = cells[2] == "0" ? lists.active : lists.cancelled;
                                TextRow row;
                                row.append(cells[0]);
                                row.append(cells[1]);
                                // Each row keeps the card number and the holder's name; squeeze
                                // drops its spare capacity.
                                row.squeeze();
                                to.rows.push_back(std::move(row));
                                // The fourth column is the id of the table row that each list row
                                // shows.
                                to.rowIds.push_back(cells[3].toLongLong());
                            });
    return lists;
}

const CardFlowTexts& wyHmdCardTexts()
{
    static const CardFlowTexts texts = [] {
        CardFlowTexts t;
        t.caption = QStringLiteral("提示");
        t.results = {QStringLiteral("黑名单制作成功！"), QStringLiteral("计算机COM口未能打开!"),
                     QStringLiteral("没有检测到IC卡！"), QStringLiteral("IC卡密码校验错误！"),
                     QStringLiteral("数据写入失败！")};
        return t;
    }();
    return texts;
}

int MakeWyHmdCard(CardFlowHost& host, bool cpu, const std::vector<CardListRow>& cancelled,
                  const std::vector<CardListRow>& active)
{
    // Checked first: with too many cancelled cards, nothing is written or stored and the result is
    // -1.
    if (!BlacklistFitsCard(host, cpu ? BlacklistCard::StaffCpu : BlacklistCard::Staff,
                           qsizetype(cancelled.size())))
        return -1;
    // The card carries the cancelled numbers in list order.
    QStringList numbers;
    for (const CardListRow& entry : cancelled)
        numbers << entry.cardNo;
    CardFlowSteps steps;
    steps.buildAndWrite = [&](const Tiniinfo& settings) -> int {
        TCinfo image;
        if (cpu) {
            MakeWyHmdCardDataEx(settings, numbers, image);
            return WriteICCardEx(settings, image, host.operationView());
        }
        MakeWyHmdCardData(settings, numbers, image);
        return WriteICCard(settings, image, host.operationView());
    };
    // Storing the states is the record step, so states change only after the card has been
    // written.
    steps.addRecord = [&] { storeStates(cancelled, active, host.operationView()); };
    // No stored row is passed, and only the result code is returned.
    return runCardFlow(host, wyHmdCardTexts(), steps).result;
}
