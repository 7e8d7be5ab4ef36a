// Floor-control card images, flows and read-back.
#include "FloorControlCards.h"

#include "CardHeader.h"
#include "Conversions.h"
#include "HexConvert.h"

namespace {

// Sixteen FF bytes, filling every block that carries no data.
const QString FullBlock = QStringLiteral("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");

// A text of a card that was read whole: 32 digits.
bool blockRead(const QString& text) { return text.size() >= 32; }

// Ten mask bytes (20 digits) from an 80-character bit text, its first character bit 0 of byte 0.
QString maskDigits(const QString& bits)
{
    QString digits;
    // Each 8-character slice becomes one byte, so 80 ticks give 10 bytes (20 digits); items 0-71
    // and the underground items 72-79 fill them in list order.
    for (int k = 0; k < 10; ++k)
        digits += ByteToHex(BitStrToInt(bits.mid(8 * k, 8)));
    return digits;
}

QString floorBits(const FloorTicks& ticks, bool tickedBit)
{
    QString bits;
    // tickedBit sets the polarity: immediate cards pass false, so an open (ticked) floor is '0',
    // and timed cards pass true, so a controlled (ticked) floor is '1'.
    for (bool t : ticks)
        bits += (t == tickedBit) ? u'1' : u'0';
    return bits;
}

// "控制楼层：" lines for the ten mask bytes starting at byte `first` of a block text.
void showFloorLines(const QString& text, int first, OperationView& view)
{
    for (int k = 0; k < 10; ++k) {
        const QString byte = text.mid(2 * (first + k), 2);
        // A zero byte controls none of its eight floors and gives no line.
        if (byte == u"00")
            continue;
        const QString bits = HexToBitStr(byte);
        QString line = QStringLiteral("控制楼层：");
        for (int m = 0; m < 8; ++m)
            if (bits.at(m) == u'1')
                line += QString::number(8 * k + m + 1) + QStringLiteral("层 ");
        view.appendMemo(line);
    }
}

// Minute and hour digits of a time, or a conversion error for one that is not valid.
QString minuteHour(const QTime& time)
{
    if (!time.isValid())
        throw ConvertError(QStringLiteral("不是有效的时间"));
    // Minute byte first, then hour: 08:30 gives the bytes for 30 and 8, which ShowTimedCard reads
    // back as dec(1) minutes and dec(2) hours.
    return ByteToHex(time.minute()) + ByteToHex(time.hour());
}

CardFlowTexts floorCardTexts(const QString& success)
{
    // The port failure ends with a half-width "!", the others with a full-width one.
    return {.caption = QStringLiteral("制卡提示"),
            .results = {success, QStringLiteral("未检测到读写器!"), QStringLiteral("未检测到有效IC卡！"),
                        QStringLiteral("IC卡密码校验错误！"), QStringLiteral("信息写入失败！")},
            .emptyNumber = {}}; // no record is read: never shown
}

CardFlowOutcome runImageFlow(CardFlowHost& host, const CardFlowTexts& texts,
                             const std::function<void(const Tiniinfo&, TCinfo&)>& build)
{
    CardFlowSteps steps;
    steps.buildAndWrite = [&](const Tiniinfo& settings) -> int {
        // A fresh image is built each time the step runs, from the settings the flow passes in;
        // build fills only its texts 0-11.
        TCinfo image;
        build(settings, image);
        return WriteICCard(settings, image, host.operationView());
    };
    return runCardFlow(host, texts, steps);
}

} // namespace

QStringList floorItemTexts()
{
    QStringList items;
    for (int f = 1; f <= 72; ++f)
        items << QStringLiteral("%1层").arg(f, 2, 10, QLatin1Char('0'));
    for (int f = 1; f <= 8; ++f)
        items << QStringLiteral("-%1层").arg(f);
    return items;
}

QStringList weekdayItemTexts()
{
    // Listed Sunday first, so item 6 is Monday, as MakeTimedCardData's weekday byte expects.
    return {"星期日", "星期六", "星期五", "星期四", "星期三", "星期二", "星期一"};
}

void MakeImmediateCardData(const Tiniinfo& settings, const FloorTicks& openFloors, bool mainFloor, TCinfo& image)
{
    // A ticked floor is open (bit 0), an unticked one controlled (bit 1).
    const QString mask = maskDigits(floorBits(openFloors, false));
    // Block 0 holds the header, then byte 5 (00 for 公共层, else 01), then the 10 mask bytes, which
    // ShowImmediateCard reads from byte 6.
    image.cinfo[0] = CardHeader(settings.xiaoquno, QString::number(CardNumbers::ImmediateCard), ctImmediate) +
                     (mainFloor ? QStringLiteral("00") : QStringLiteral("01")) + mask;
    for (int b = 1; b <= 11; ++b)
        image.cinfo[size_t(b)] = FullBlock;
}

void MakeTimedCardData(const Tiniinfo& settings, const TimedCardChoice& choice, TCinfo& image)
{
    const QString times = minuteHour(choice.start) + minuteHour(choice.end);
    // Character 1 is item 6 (Monday) and becomes bit 0.
    QString weekBits;
    // Only 星期一 ticked (item 6) gives "1000000": Monday becomes the first character, which
    // ShowTimedCard reads as days[0].
    for (int item = 6; item >= 0; --item)
        weekBits += choice.weekdays[size_t(item)] ? u'1' : u'0';
    image.cinfo[0] = CardHeader(settings.xiaoquno, QString::number(CardNumbers::TimedCard), ctTimed) +
                     QStringLiteral("01") + QStringLiteral("FFFFFFFFFFFFFFFFFFFF");
    // Block 1 holds the weekday byte, start minute and hour, end minute and hour, 10 mask bytes
    // and a closing FF: 16 bytes.
    image.cinfo[1] = ByteToHex(BitStrToInt(weekBits)) + times + maskDigits(floorBits(choice.floors, true)) +
                     QStringLiteral("FF");
    for (int b = 2; b <= 11; ++b)
        image.cinfo[size_t(b)] = FullBlock;
}

CardFlowOutcome MakeImmediateCard(CardFlowHost& host, const FloorTicks& openFloors, bool mainFloor)
{
    // Built once on the first call and reused afterwards.
    static const CardFlowTexts texts = floorCardTexts(QStringLiteral("立即管控卡制作成功！"));
    return runImageFlow(host, texts, [&](const Tiniinfo& s, TCinfo& image) {
        MakeImmediateCardData(s, openFloors, mainFloor, image);
    });
}

CardFlowOutcome MakeTimedCard(CardFlowHost& host, const TimedCardChoice& choice)
{
    static const CardFlowTexts texts = floorCardTexts(QStringLiteral("定时管控卡制作成功！"));
    return runImageFlow(host, texts, [&](const Tiniinfo& s, TCinfo& image) { MakeTimedCardData(s, choice, image); });
}

void ShowImmediateCard(const TCinfo& card, OperationView& view)
{
    view.appendMemo(QStringLiteral("读取的IC卡为：立即管控卡"));
    if (blockRead(card.cinfo[0]))
        showFloorLines(card.cinfo[0], 6, view);
}

void ShowTimedCard(const TCinfo& card, OperationView& view)
{
    view.appendMemo(QStringLiteral("读取的IC卡为：定时管控卡"));
    const QString& block = card.cinfo[1];
    if (!blockRead(block))
        return;
    static const char* const days[7] = {"星期一 ", "星期二 ", "星期三 ", "星期四 ", "星期五 ", "星期六 ", "星期日 "};
    const QString weekBits = HexToBitStr(block.mid(0, 2));
    QString week = QStringLiteral("星期限制: ");
    // Goes from bit 6 down, so a card ticked for Sunday and Monday lists 星期日 before 星期一.
    for (int bit = 6; bit >= 0; --bit)
        if (weekBits.at(bit) == u'1')
            week += u' ' + QString::fromUtf8(days[bit]);
    view.appendMemo(week);
    const auto dec = [&](int byte) { return HexToDecStr(block.mid(2 * byte, 2)); };
    view.appendMemo(QStringLiteral("起始时间: ") + dec(2) + u'时' + dec(1) + u'分');
    view.appendMemo(QStringLiteral("截止时间: ") + dec(4) + u'时' + dec(3) + u'分');
    // In block 1 the mask bytes are 5-14, after the weekday byte and the four time bytes.
    showFloorLines(block, 5, view);
}
