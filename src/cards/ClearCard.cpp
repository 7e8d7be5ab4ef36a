// Clear card and function card.
#include "ClearCard.h"

#include "CardHeader.h"
#include "DataModule.h"

namespace {

// 32 hex digits of FF: one 16-byte block with every byte unassigned.
const QString FullBlock = QStringLiteral("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");

// Blocks 1 to 11 carry nothing here; block 0 comes from the caller, and blocks 12 to 14 are left
// as they were.
void fillBlocks1To11(TCinfo& image)
{
    for (int b = 1; b <= 11; ++b)
        image.cinfo[size_t(b)] = FullBlock;
}

// Byte 6 of a function card, and the text the settings row keeps as 物业安全级别: "01" when sx1 is
// ticked, else "FF".
QString functionByte6(bool sx1) { return sx1 ? QStringLiteral("01") : QStringLiteral("FF"); }
// Byte 7, kept as 业主安全级别: "11" for sx2, else "02".
QString functionByte7(bool sx2) { return sx2 ? QStringLiteral("11") : QStringLiteral("02"); }

// Both cards answer a result with the same texts under the caption "提示".
CardFlowTexts switchCardTexts(const QString& success)
{
    return {.caption = QStringLiteral("提示"),
            .results = {success, QStringLiteral("计算机COM口未能打开！"), QStringLiteral("没有检测到IC卡！"),
                        QStringLiteral("IC卡密码校验错误！"), QStringLiteral("数据写入失败！")},
            .emptyNumber = {}}; // no record is read: never shown
}

} // namespace

void MakeClearCardData(const Tiniinfo& settings, const ClearOptions& options, TCinfo& image)
{
    // The header (10 digits), then FFFFFF for bytes 5 to 7, five option bytes 8 to 12, and FFFFFF
    // for bytes 13 to 15: 10 + 6 + 10 + 6 = 32 digits.
    QString text = CardHeader(settings.xiaoquno, QString::number(CardNumbers::ClearCard), ctClear) +
                   QStringLiteral("FFFFFF");
    for (bool on : options)
        text += on ? QStringLiteral("11") : QStringLiteral("FF");
    image.cinfo[0] = text + QStringLiteral("FFFFFF");
    fillBlocks1To11(image);
}

CardFlowOutcome MakeClearCard(CardFlowHost& host, const ClearOptions& options)
{
    // Built on the first call and reused afterwards.
    static const CardFlowTexts texts = switchCardTexts(QStringLiteral("清零卡制作成功！"));
    CardFlowSteps steps;
    steps.buildAndWrite = [&](const Tiniinfo& settings) -> int {
        TCinfo image;
        MakeClearCardData(settings, options, image);
        return WriteICCard(settings, image, host.operationView());
    };
    return runCardFlow(host, texts, steps);
}

void ShowClearCard(const TCinfo& card, OperationView& view)
{
    static const char* const lines[5] = {"功能项：清除定时开放卡1信息", "功能项：清除定时开放卡2信息",
                                         "功能项：清除黑名单1信息", "功能项：清除黑名单2信息",
                                         "功能项：取消所有楼层开放状态"};
    view.appendMemo(QStringLiteral("读取的IC卡为：清零卡"));
    const QString& text = card.cinfo[0];
    // Option i sits at byte 8 + i, which is hex digits 2 * (8 + i); option 0 is at digits 16 and
    // 17. Only options written as "11" get a line.
    for (int i = 0; i < 5; ++i)
        if (text.mid(2 * (8 + i), 2) == u"11")
            view.appendMemo(QString::fromUtf8(lines[i]));
}

void MakeFunctionCardData(const Tiniinfo& settings, bool sx1, bool sx2, TCinfo& image)
{
    // The header, FF at byte 5, the two switch bytes 6 and 7, then bytes 8 to 15 as FF: 10 + 2 + 4
    // + 16 = 32 digits.
    image.cinfo[0] = CardHeader(settings.xiaoquno, QString::number(CardNumbers::FunctionCard), ctFunction) +
                     QStringLiteral("FF") + functionByte6(sx1) + functionByte7(sx2) +
                     QStringLiteral("FFFFFFFFFFFFFFFF");
    fillBlocks1To11(image);
}

CardFlowOutcome MakeFunctionCard(CardFlowHost& host, bool sx1, bool sx2)
{
    static const CardFlowTexts texts = switchCardTexts(QStringLiteral("制作成功！"));
    CardFlowSteps steps;
    steps.buildAndWrite = [&](const Tiniinfo& settings) -> int {
        TCinfo image;
        MakeFunctionCardData(settings, sx1, sx2, image);
        // The block-structured writer in every case: the controllers read the switches from it.
        return WriteICCard(settings, image, host.operationView());
    };
    // Only a card that was written carries the switches the settings row then remembers.
    steps.addRecord = [&] {
        // The same texts as the card's bytes 6 and 7 go into the first settings row.
        DM4->SyssetADO.editFirst([&](Record& row) {
            row.setValue(u"物业安全级别", functionByte6(sx1));
            row.setValue(u"业主安全级别", functionByte7(sx2));
        });
    };
    return runCardFlow(host, texts, steps);
}
