// Check bytes of the card builders and their configured constants.
#include "CardCheck.h"

#include "LocalConfig.h"

namespace {

// Builds the key "cardcheck/<name>" and hands LocalConfig::number the default and the allowed
// range 0 to maximum.
int configured(const char* name, int fallback, int maximum)
{
    const QString key = QString::fromLatin1(CardCheckConstants::Group) + u'/' + QString::fromLatin1(name);
    return LocalConfig::number(key, fallback, 0, maximum);
}

} // namespace

CardCheckConstants CardCheckConstants::load()
{
    CardCheckConstants c;
    // The shift is capped at 7 because shifting a byte by 8 or more leaves nothing of it, so every
    // count would give the same check byte.
    c.countShift = configured("countShift", DefaultCountShift, 7);
    c.countMask = configured("countMask", DefaultCountMask, 255);
    c.countAddend = configured("countAddend", DefaultCountAddend, 255);
    c.countFactor = configured("countFactor", DefaultCountFactor, 255);
    c.dateAddend = configured("dateAddend", DefaultDateAddend, 255);
    c.dateFactor = configured("dateFactor", DefaultDateFactor, 255);
    c.dateMask = configured("dateMask", DefaultDateMask, 255);
    c.dateMaskFactor = configured("dateMaskFactor", DefaultDateMaskFactor, 255);
    return c;
}

std::uint8_t CountCheckByte(std::uint8_t countHigh, std::uint8_t countLow, const CardCheckConstants& c)
{
    // With the defaults (shift 0, mask 0x0F, addend 0x37, factor 3), counts 0x12 and 0x34 give
    // fields 2 and 4, then (2 + 4 + 55) * 3 = 183, which is 0xB7.
    const auto field = [&](std::uint8_t b) { return (b >> c.countShift) & c.countMask; };
    return std::uint8_t(((field(countHigh) + field(countLow) + c.countAddend) * c.countFactor) & 0xFF);
}

std::pair<std::uint8_t, std::uint8_t> CardDateCheck(std::uint8_t day, std::uint8_t month, std::uint8_t year,
                                                    const CardCheckConstants& c)
{
    // With the defaults and no expiry date (FB FB FB), (251 * 3 + 25) * 5 = 3890, which is 0x32
    // mod 256. For the second byte, each 0xFB & 0x1F is 27, and 81 * 7 = 567, which is 0x37.
    const auto first = std::uint8_t(((day + month + year + c.dateAddend) * c.dateFactor) & 0xFF);
    const int m = c.dateMask;
    const auto second = std::uint8_t((((day & m) + (month & m) + (year & m)) * c.dateMaskFactor) & 0xFF);
    return {first, second};
}
