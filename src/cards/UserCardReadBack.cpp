// The owner card read-back.
#include "UserCardReadBack.h"

#include "CardDecoders.h"
#include "CardIO.h"
#include "CardLayout.h"
#include "Conversions.h"
#include "DataModule.h"
#include "ElevatorSlots.h"
#include "HexConvert.h"

#include <optional>

namespace {

// The text of image byte k (two digits).
QString byteText(const QString& text, int byte) { return text.mid(2 * byte, 2); }
// The byte's two hexadecimal digits as decimal text: "19" gives "25".
QString decimalOf(const QString& text, int byte) { return HexToDecStr(byteText(text, byte)); }

// Sets CopiedCardFlag for the time the dialog is open on a card marked as copied; clears it
// however that ends, so no later card operation writes the copied-card way by mistake.
class CopiedCardScope {
public:
    explicit CopiedCardScope(bool marked) : m_marked(marked)
    {
        if (m_marked)
            CopiedCardFlag = -1;
    }
    // The flag is reset to 0 whether or not this scope set it, so leaving the scope always leaves
    // it clear.
    ~CopiedCardScope() { CopiedCardFlag = 0; }
    // Copying is disabled so that a single object owns the reset.
    CopiedCardScope(const CopiedCardScope&) = delete;
    CopiedCardScope& operator=(const CopiedCardScope&) = delete;

private:
    bool m_marked;
};

void ownerLines(const QString& cardNo, CardDecoderHost& host)
{
    // The owner is found by the card number's decimal text; with no row, none of the owner lines
    // below appear, the cancelled notice included.
    const auto owner = DM4->yuserADO.findFirst({{QStringLiteral("卡号"), cardNo}});
    if (!owner)
        return;
    OperationView& view = host.operationView();
    view.appendMemo(QStringLiteral("姓名：") + owner->value(u"姓名"));
    view.appendMemo(QStringLiteral("电话：") + owner->value(u"电话"));
    view.appendMemo(QStringLiteral("住址：") + owner->value(u"住址"));
    // 注销 "0" counts as cancelled, as zhuxiao == "0" does in the owner card flow; the memo line is
    // followed by a dialog.
    if (owner->value(u"注销") == u"0") {
        view.appendMemo(QStringLiteral("注销：已注销"));
        host.spSkinMessage1().MessageDlg(QStringLiteral("此信息已注销"), QStringLiteral("提示"), MsgType::Information,
                                         mbYes);
    } else {
        view.appendMemo(QStringLiteral("注销：否"));
    }
    view.appendMemo(QStringLiteral("创建日期：") + owner->value(u"创建日期"));
    view.appendMemo(QStringLiteral("创建时间：") + owner->value(u"创建时间"));
}

QString countLine(const QString& countText)
{
    // The first two bytes, high first: "0064" gives "100", while FBFB (no count limit) leaves the
    // value empty.
    const QString count = countText.left(4);
    return QStringLiteral("卡中次数：") + (count == u"FBFB" ? QString() : HexToDecStr(count));
}

QString dateLine(const QString& limits)
{
    using namespace OwnerCard;
    const QString line = QStringLiteral("有效日期：");
    // An FB in any of day, month or year means no date limit, and the label stands alone.
    for (int byte : {DayByte, MonthByte, YearByte})
        if (byteText(limits, byte) == u"FB")
            return line;
    // The year byte holds the last two digits: 0x19 gives "2025", and 0x05 gives "5", padded to
    // "2005"; 99 is read as no limit.
    const QString year = QStringLiteral("20") + decimalOf(limits, YearByte).rightJustified(2, u'0');
    if (year == u"2099")
        return line + QStringLiteral("无限制");
    return line + year + u'年' + decimalOf(limits, MonthByte) + u'月' + decimalOf(limits, DayByte) + u'日';
}

QString weekLine(const QString& limits)
{
    static const char* const days[] = {"星期一 ", "星期二 ", "星期三 ", "星期四 ", "星期五 ", "星期六 ", "星期日 "};
    // Bit 0 is Monday through bit 6 Sunday: mask 0x05 lists Monday and Wednesday. Each day text
    // ends in a blank and another is prepended, so the names stand two blanks apart.
    const int mask = HexToDecStr(byteText(limits, OwnerCard::WeekByte)).toInt();
    QString line = QStringLiteral("星期控制：");
    for (int bit = 0; bit < 7; ++bit)
        if (mask & (1 << bit))
            line += u' ' + QString::fromUtf8(days[bit]);
    return line;
}

void timeLines(const QString& limits, OperationView& view)
{
    using namespace OwnerCard;
    QString start = QStringLiteral("起始时间：");
    QString end = QStringLiteral("截止时间：");
    // These are the 8 digits of the four bytes from StartMinuteByte. When all are zero there is no
    // time window, and both lines keep only their labels.
    if (limits.mid(2 * StartMinuteByte, 8) != u"00000000") {
        start += decimalOf(limits, StartHourByte) + u'时' + decimalOf(limits, StartMinuteByte) + u'分';
        end += decimalOf(limits, EndHourByte) + u'时' + decimalOf(limits, EndMinuteByte) + u'分';
    }
    view.appendMemo(start);
    view.appendMemo(end);
}

// "可用楼层：" with each set position of the slot's first 8 mask bytes; positions above the top
// floor are the underground floors.
QString floorLine(const QString& mask, const Record& elevator)
{
    QString line = QStringLiteral("可用楼层：");
    // 顶层楼层 is converted only when the mask lists at least one floor.
    std::optional<int> top; // read at the first set bit only
    for (int k = 0; k < 8; ++k) {
        const QString bits = HexToBitStr(byteText(mask, k));
        for (int m = 0; m < bits.size(); ++m) {
            if (bits[m] != u'1')
                continue;
            if (!top)
                top = floorCountOf(strToInt(elevator.value(u"顶层楼层")));
            // Bit m of mask byte k is position 8k+m+1: k=1, m=2 gives 11, which shows as " -2层"
            // when the top floor is 9.
            const int p = 8 * k + m + 1;
            line += p <= *top ? u' ' + QString::number(p) + u'层' : QStringLiteral(" -") + QString::number(p - *top) + u'层';
        }
    }
    return line;
}

void slotLines(const TCinfo& card, OperationView& view)
{
    const QString& header = card.cinfo[OwnerCard::HeaderBlock];
    for (int i = 1; i <= OwnerCard::Slots; ++i) {
        // One controller byte per slot follows ControllerByte in the header; FF marks a slot
        // without a controller and is skipped.
        const QString controller = byteText(header, OwnerCard::ControllerByte + i - 1);
        if (controller == u"FF")
            continue;
        const QString number = HexToDecStr(controller);
        // The elevator is matched by the decimal ControlNo text; a controller number with no
        // elevator row lists nothing.
        const auto elevator = DM4->devADO.findFirst({{QStringLiteral("ControlNo"), number}});
        if (!elevator)
            continue;
        view.appendMemo(QStringLiteral("电梯名称：") + elevator->value(u"ControlName"));
        view.appendMemo(QStringLiteral("电梯编号：") + number);
        view.appendMemo(floorLine(card.cinfo[size_t(OwnerCard::FirstSlotBlock + i - 1)], *elevator));
    }
}

} // namespace

void ShowUserCard(const TCinfo& card, CardDecoderHost& host)
{
    OperationView& view = host.operationView();
    const QString& header = card.cinfo[OwnerCard::HeaderBlock];
    const QString& limits = card.cinfo[OwnerCard::LimitBlock];

    view.appendMemo(QStringLiteral("读取的IC卡为：用户卡"));
    // The two card-number bytes as decimal text; the same text finds the owner and is passed to
    // editOwner and ownerChanged.
    const QString cardNo = HexToDecStr(header.mid(2 * CardHeaderLayout::CardNoByte, 4));
    view.appendMemo(QStringLiteral("IC卡编号为：") + cardNo);
    // The card carries the community number low byte first.
    view.appendMemo(QStringLiteral("小区编号为：") + QString::number(HexStrToInt(header.mid(2, 2) + header.left(2))));
    ownerLines(cardNo, host);
    view.appendMemo(countLine(card.cinfo[OwnerCard::CountBlockA]));
    view.appendMemo(dateLine(limits));
    view.appendMemo(weekLine(limits));
    timeLines(limits, view);
    slotLines(card, view);

    // The low digit of block 14 byte 1 is the controllers' copied-card mark.
    const bool marked = card.cinfo[OwnerCard::WriterBlock].mid(3, 1) == u"1";
    {
        // The mark stays set only while editOwner runs; ownerChanged below runs after the flag is
        // back to 0.
        const CopiedCardScope copied(marked);
        if (marked)
            ShowMessage(host.plainMessages(), QStringLiteral("此用户卡可能已被复制！！！"));
        host.editOwner(cardNo);
    }
    host.ownerChanged(cardNo);
}
