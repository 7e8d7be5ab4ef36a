// Card header and the shared floor and weekday masks.
#include "CardHeader.h"

#include "CardField.h"
#include "HexConvert.h"

QString CardHeader(const QString& xiaoquno, const QString& cardNo, CardType type)
{
    return CardFieldHex(xiaoquno, 2, QStringLiteral("小区编号")) + CardFieldHex(cardNo, 2, QStringLiteral("卡号")) +
           ByteToHex(type);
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
