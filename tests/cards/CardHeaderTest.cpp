// Card header, floor mask and weekday mask against worked examples.
#include "CardHeader.h"
#include "CardsFixture.h"
#include "Conversions.h"

#include <gtest/gtest.h>

using cardtest::floorText;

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
    EXPECT_EQ(CardHeader(QString::fromUtf8(c.community), QString::fromUtf8(c.cardNo), c.type),
              QString::fromLatin1(c.digits));
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, CardHeaderTest,
    testing::Values(HeaderCase{"1", "258", ctUser, "0001010202"},   // the writer swaps to 01 00 on the card
                    HeaderCase{"300", "7", ctUser, "012C000702"},   // community 300: image 012C
                    HeaderCase{"1", "65537", ctUser, "0001000102"}, // card numbers wrap at 65536
                    HeaderCase{"1", "65500", ctWy, "0001FFDC03"},   // 65500: the type byte tells them apart
                    HeaderCase{"1", "65500", ctClear, "0001FFDC08"},
                    HeaderCase{"1", "65500", ctFunction, "0001FFDC09"},
                    HeaderCase{"1", "65534", ctDevNo, "0001FFFE01"},
                    HeaderCase{"1", "65444", ctHmd, "0001FFA406"}));

TEST(CardHeader, RaisesOnNumbersThatAreNotDecimal)
{
    EXPECT_THROW(CardHeader(QString(), QStringLiteral("1"), ctUser), ConvertError);
    EXPECT_THROW(CardHeader(QStringLiteral("1"), QStringLiteral("12a"), ctUser), ConvertError);
}

TEST(CardWeekMask, MondayIsBitZeroAndSundayBitSix)
{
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
    for (const auto& c : cases)
        EXPECT_EQ(CardFloorMask(c.text), QString::fromLatin1(c.mask)) << c.text.toStdString();
}
