// Owner card-making flows.
#include "UserCardFlow.h"

#include "CardRecords.h"
#include "UserCardImage.h"

// Both owner flows share these texts: the function-local static builds them on the first call and
// returns the same object by reference after that, so callers may keep the reference.
const CardFlowTexts& userCardTexts()
{
    static const CardFlowTexts texts = [] {
        CardFlowTexts t;
        t.caption = QStringLiteral("制卡提示");
        // Five result texts, in this order: made, no reader found, no valid card, card password
        // check failed, writing failed.
        t.results = {QStringLiteral("制作成功！"), QStringLiteral("未检测到读写器！"),
                     QStringLiteral("未检测到有效IC卡！"), QStringLiteral("IC卡密码校验错误！"),
                     QStringLiteral("信息写入失败！")};
        t.emptyNumber = QStringLiteral("用户信息出现异常！错误:卡号为空值");
        return t;
    }();
    return texts;
}

namespace {

// The owner card flow over the owner that readOwner copies (GetUserInfo or GetUserInfoOfRow).
CardFlowOutcome makeOwnerCard(CardFlowHost& host, const std::function<bool(Tuserinfo&)>& readOwner,
                              const std::optional<StoredBefore>& stored)
{
    // The steps share info: readRecord fills it, and buildAndWrite and addRecord then read it.
    // They capture it by reference, so runCardFlow has to call readRecord first and all within
    // this call.
    Tuserinfo info;
    CardFlowSteps steps;
    steps.readRecord = [&] {
        // A failed read only shows the message; the record returned below is still taken from
        // whatever info holds.
        if (!readOwner(info))
            ShowMessage(host.plainMessages(), QStringLiteral("用户电梯信息有误！"));
        return CardFlowRecord{info.zhuxiao == u"0", info.CardNo.isEmpty()};
    };
    steps.buildAndWrite = [&](const Tiniinfo& settings) -> int {
        TCinfo image;
        const int built = MakeUserCardData(settings, info, image, host.operationView());
        // When building fails, for example with crPortError or crNoCard when the serial number was
        // not learnt, WriteICCard is skipped, so no card is written with an empty storage block.
        if (built != crOk)
            return built;
        return WriteICCard(settings, image, host.operationView());
    };
    // logged carries the row from addRecord to showWritten, so showWritten is only meaningful
    // after addRecord has run.
    CardRecordRow logged;
    steps.addRecord = [&] { logged = AddUserCardRecord(info); };
    steps.showWritten = [&] { host.appendCardRecordRow(logged); };
    return runCardFlow(host, userCardTexts(), steps, stored);
}

} // namespace

CardFlowOutcome MakeUserCard(CardFlowHost& host, const QString& cardNo,
                             const std::optional<StoredBefore>& stored)
{
    // The lambda holds cardNo by reference and is only called while makeOwnerCard runs.
    return makeOwnerCard(host, [&](Tuserinfo& info) { return GetUserInfo(cardNo, info); }, stored);
}

CardFlowOutcome MakeUserCardOfRow(CardFlowHost& host, qint64 rowId, const std::optional<StoredBefore>& stored)
{
    return makeOwnerCard(host, [&](Tuserinfo& info) { return GetUserInfoOfRow(rowId, info); }, stored);
}
