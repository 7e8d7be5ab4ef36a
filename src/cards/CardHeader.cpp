// Card header and the shared floor and weekday masks.
#include "CardHeader.h"

#include "Conversions.h"
#include "HexConvert.h"

void RequireTwoBytes(const QString& text, const char* what)
{
    const int value = strToInt(text);
    if (value < 0 || value > 0xFFFF)
        throw ConvertError(QStringLiteral("%1 '%2' 超出卡片允许的范围 0-65535").arg(QString::fromUtf8(what), text));
}

QString CardHeader(const QString& xiaoquno, const QString& cardNo, CardType type)
{
    return IntStrToHex(xiaoquno, 4) + IntStrToHex(cardNo, 4) + ByteToHex(type);
}

QString CardFloorMask(const QString& floorMaskText)
{
    QString digits;
    digits.reserve(2 * FloorMaskBytes);
    for (int k = 0; k < FloorMaskBytes; ++k) {
        // A group stands highest item first; the bit text wants bit 0 first, so read it backwards.
        QString bits;
        for (int c = 8 * k + 8; c >= 8 * k + 1; --c) {
            if (c <= floorMaskText.size())
                bits += floorMaskText[c - 1];
        }
        digits += ByteToHex(BitStrToInt(bits));
    }
    return digits;
}

QString CardWeekMask(const QString& weekdayMaskText)
{
    int mask = 0;
    for (int d = 0; d <= 6; ++d) {
        const int c = 7 - d; // character 7 is Monday (bit 0), character 1 Sunday (bit 6)
        if (c <= weekdayMaskText.size() && weekdayMaskText[c - 1] == u'1')
            mask |= 1 << d;
    }
    return ByteToHex(mask);
}
