// Property card-making flow.
#include "WyCardFlow.h"

#include "WyCardImage.h"

const CardFlowTexts& wyCardTexts()
{
    // Built once, on the first call, and shared by every later flow.
    static const CardFlowTexts texts = [] {
        CardFlowTexts t;
        t.caption = QStringLiteral("制卡提示");
        t.results = {QStringLiteral("物业卡制作成功！"), QStringLiteral("未检测到读写器!"),
                     QStringLiteral("未检测到有效IC卡！"), QStringLiteral("IC卡密码校验错误！"),
                     QStringLiteral("信息写入失败！")};
        t.emptyNumber = QStringLiteral("物业信息出现异常！错误:卡号为空值");
        return t;
    }();
    return texts;
}

CardFlowOutcome MakeWyCard(CardFlowHost& host, const QString& cardNo, qint64 rowId,
                           const std::optional<StoredBefore>& stored)
{
    // An empty number reads and writes nothing: the progress goes back to 0 and the outcome is
    // Declined with result -1.
    if (cardNo.isEmpty()) {
        host.operationView().setProgress(0);
        return {CardFlowEnd::Declined, -1};
    }
    Twycardinfo info;
    CardFlowSteps steps;
    steps.readRecord = [&] {
        const bool found = GetWyCardInfo(cardNo, info, rowId) >= 0;
        // GetWyCardInfo empties every field but beizhu when no row is found, and
        // wyCardCancelled("") is true, so found guards the cancelled flag; the empty CardNo
        // reports the missing card.
        return CardFlowRecord{found && wyCardCancelled(info.zhuxiao), info.CardNo.isEmpty()};
    };
    steps.buildAndWrite = [&](const Tiniinfo& settings) -> int {
        TCinfo image; // fresh: texts 12 to 14 stay empty for the writer
        if (host.sx1()) {
            MakeWyCardDataEx(settings, info, image);
            return WriteICCardEx(settings, image, host.operationView());
        }
        MakeWyCardData(settings, info, image);
        return WriteICCard(settings, image, host.operationView());
    };
    // The lambdas capture info and logged by reference, which stay alive because runCardFlow runs
    // them within this call; showWritten shows the row that addRecord left in logged.
    CardRecordRow logged;
    steps.addRecord = [&] { logged = AddWyCardRecord(info); };
    steps.showWritten = [&] { host.appendCardRecordRow(logged); };
    return runCardFlow(host, wyCardTexts(), steps, stored);
}
