// Card header, floor mask and weekday mask against worked examples.
#include "CardField.h"
#include "CardHeader.h"
#include "CardsFixture.h"
#include "Conversions.h"

#include <gtest/gtest.h>

using cardtest::floorText;

// One worked example: the community and card-number texts, the card type, and the expected header
// in hex.
struct HeaderCase {
    const char* community;
    const char* cardNo;
    CardType type;
    const char* digits;
};

class CardHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(CardHeaderTest, WritesCommunityCardNumberAndType)
{
    const HeaderCase& c = GetParam();
    // The header is five bytes in ten hex digits: two for the community, two for the card number,
    // one for the type. Example: "1", "258", ctUser gives 0001, then 0102 (258 = 0x0102), then 02.
    EXPECT_EQ(CardHeader(QString::fromUtf8(c.community), QString::fromUtf8(c.cardNo), c.type),
              QString::fromLatin1(c.digits));
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, CardHeaderTest,
    testing::Values(HeaderCase{"1", "258", ctUser, "0001010202"},   // the writer swaps to 01 00 on the card
                    HeaderCase{"300", "7", ctUser, "012C000702"},   // community 300: image 012C
                    HeaderCase{"65535", "65535", ctUser, "FFFFFFFF02"}, // the largest numbers that fit
                    HeaderCase{"0", "007", ctUser, "0000000702"},
                    HeaderCase{"1", "65500", ctWy, "0001FFDC03"},   // 65500: the type byte tells them apart
                    HeaderCase{"1", "65500", ctClear, "0001FFDC08"},
                    HeaderCase{"1", "65500", ctFunction, "0001FFDC09"},
                    HeaderCase{"1", "65534", ctDevNo, "0001FFFE01"},
                    HeaderCase{"1", "65444", ctHmd, "0001FFA406"}));

// Each number must be a decimal integer from 0 to 65535. Anything else throws instead of being
// written modulo 65536.
TEST(CardHeader, RefusesNumbersThatAreNotDecimalOrDoNotFitTwoBytes)
{
    // Written modulo 65536, card 70000 would be card 4464 and -1 card 65535.
    const struct {
        const char* community;
        const char* cardNo;
    } cases[] = {{"", "1"}, {"1", "12a"}, {"1", "70000"}, {"1", "65536"}, {"1", "-1"}, {"65536", "1"}, {"-1", "1"}};
    for (const auto& c : cases)
        EXPECT_THROW(CardHeader(QString::fromUtf8(c.community), QString::fromUtf8(c.cardNo), ctUser), ConvertError)
            << c.community << ' ' << c.cardNo;
    // The loop has already required the throw. This block checks only the wording, which quotes
    // the refused number and the accepted range.
    try {
        CardHeader(QStringLiteral("1"), QStringLiteral("70000"), ctUser);
    } catch (const ConvertError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("卡号“70000”无效：须为0到65535之间的整数"));
    }
}

TEST(CardField, FitsItsBytesOrIsRefused)
{
    // With n bytes, the accepted range is 0 to 2^(8n)-1: 255 for one byte, 65535 for two, 16777215
    // for three. A leading "+" or leading zeros are accepted; a leading space, an empty text or a
    // minus sign is refused.
    const struct {
        const char* text;
        int bytes;
        qint64 value; // -1: refused
    } cases[] = {{"0", 1, 0},         {"255", 1, 255},   {"256", 1, -1},       {"65535", 2, 65535},
                 {"65536", 2, -1},    {"-1", 2, -1},     {"+7", 2, 7},         {"0300", 2, 300},
                 {" 1", 2, -1},       {"", 2, -1},       {"16777215", 3, 16777215}, {"16777216", 3, -1},
                 {"2147483647", 4, 2147483647}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // Every accepted value is zero or more, so a negative expected value can mark a case that
        // must throw.
        if (c.value < 0) {
            EXPECT_THROW(CardFieldValue(text, c.bytes, QStringLiteral("x")), ConvertError) << c.text;
        } else {
            EXPECT_EQ(CardFieldValue(text, c.bytes, QStringLiteral("x")), c.value) << c.text;
        }
    }
    // CardFieldHex writes two hex digits per byte, padding with zeros: 300 in two bytes is 012C,
    // and 10 in one byte is 0A.
    EXPECT_EQ(CardFieldHex(QStringLiteral("300"), 2, QStringLiteral("x")), QStringLiteral("012C"));
    EXPECT_EQ(CardFieldHex(QStringLiteral("10"), 1, QStringLiteral("x")), QStringLiteral("0A"));
    // CheckCardField applies the same limit to a number that has already been parsed: 65535 fits
    // in two bytes, 65536 does not.
    EXPECT_NO_THROW(CheckCardField(65535, 2, QStringLiteral("x")));
    EXPECT_THROW(CheckCardField(65536, 2, QStringLiteral("x")), ConvertError);
}

TEST(CardWeekMask, MondayIsBitZeroAndSundayBitSix)
{
    // The last character of the seven is Monday (bit 0) and the first is Sunday (bit 6). For
    // example, "0011111" sets bits 0 to 4 (Monday to Friday), giving 1F. An empty text gives 00.
    const struct {
        const char* text;
        const char* byte;
    } cases[] = {{"0000001", "01"}, {"1000000", "40"}, {"0011111", "1F"}, {"1100000", "60"},
                 {"1111111", "7F"}, {"0000000", "00"}, {"", "00"}};
    for (const auto& c : cases)
        EXPECT_EQ(CardWeekMask(QString::fromLatin1(c.text)), QString::fromLatin1(c.byte)) << c.text;
}

TEST(CardFloorMask, PositionsFromTheFloorMaskText)
{
    // The stored text of floors 2层 and -1层 of an elevator with 3 floors: characters 7 and 5.
    EXPECT_EQ(floorText({1, 3}), QStringLiteral("00001010") + QString(56, u'0'));
    // Floor index k sets bit k%8 of mask byte k/8. For example, {0,1,20,21} gives 03 in byte 0 and
    // 10+20=30 in byte 2. The mask is always ten bytes, so the last two stay 00 even with all 64
    // floors set.
    const struct {
        QString text;
        const char* mask;
    } cases[] = {
        {floorText({0, 9}), "01020000000000000000"},
        {floorText({0, 1, 20, 21}), "03003000000000000000"},
        {floorText({7, 63}), "80000000000000800000"},
        {QString(64, u'1'), "FFFFFFFFFFFFFFFF0000"},
        {QString(), "00000000000000000000"},
        {QStringLiteral("00000001"), "01000000000000000000"}, // a short text leaves the rest clear
    };
    // The last case shows the order within each group of eight characters: the final character is
    // bit 0.
    for (const auto& c : cases)
        EXPECT_EQ(CardFloorMask(c.text), QString::fromLatin1(c.mask)) << c.text.toStdString();
}
