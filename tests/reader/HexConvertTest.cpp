// The hexadecimal helpers, one table of cases covering where the look-alike routines differ.
#include "Conversions.h"
#include "HexConvert.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The routine name is used only in the trace. run adapts the call to QString so that routines of
// different result types fit in one table.
struct HexCase {
    const char* routine;
    QString argument;
    std::function<QString(const QString&)> run;
    QString expected; // "!" = raises ConvertError
};

auto bitStr = [](const QString& a) { return HexToBitStr(a); };
auto bitToInt = [](const QString& a) { return QString::number(BitStrToInt(a)); };
auto byteToInt = [](const QString& a) { return QString::number(HexByteToInt(a)); };
auto hex2 = [](const QString& a) { return IntStrToHex(a, 2); };
auto hex3 = [](const QString& a) { return IntStrToHex(a, 3); };
auto hex4 = [](const QString& a) { return IntStrToHex(a, 4); };
auto strToIntHex = [](const QString& a) { return QString::number(HexStrToInt(a)); };
auto hexToInt = [](const QString& a) { return QString::number(HexToInt(a)); };
auto decStr = [](const QString& a) { return HexToDecStr(a); };
// The argument is parsed as decimal; 300 gives "2C", its low byte.
auto byteHex = [](const QString& a) { return ByteToHex(a.toInt()); };

const QString Forty1 = QString(40, u'1');

// HexToBitStr reverses the whole bit order: bytes are taken last to first, each least significant
// bit first, so "0102" gives 02 then 01. BitStrToInt reads character i as bit i, and anything
// other than '1' counts as zero. HexStrToInt skips non-hex characters ("1 F" gives 31), while
// HexToInt keeps them as zero digits ("1G" gives 0x10). HexToDecStr raises on them instead.
const std::vector<HexCase> Cases = {
    {"HexToBitStr", "00", bitStr, "00000000"},
    {"HexToBitStr", "FF", bitStr, "11111111"},
    {"HexToBitStr", "80", bitStr, "00000001"},
    {"HexToBitStr", "01", bitStr, "10000000"},
    {"HexToBitStr", "A5", bitStr, "10100101"},
    {"HexToBitStr", "0102", bitStr, "0100000010000000"}, // last byte's bits first
    {"HexToBitStr", "a5", bitStr, "10100101"},
    {"HexToBitStr", "", bitStr, ""},
    {"HexToBitStr", "0G", bitStr, "!"},
    {"BitStrToInt", "", bitToInt, "0"},
    {"BitStrToInt", "1x1", bitToInt, "5"},
    {"BitStrToInt", Forty1, bitToInt, "-1"}, // all 32 bits set
    {"BitStrToInt", "1000000", bitToInt, "1"},
    {"BitStrToInt", "0000001", bitToInt, "64"},
    {"BitStrToInt", "01", bitToInt, "2"},
    {"HexByteToInt", "fF", byteToInt, "255"},
    {"HexByteToInt", "G1", byteToInt, "1"},
    {"HexByteToInt", "0", byteToInt, "0"},
    {"HexByteToInt", "5", byteToInt, "80"}, // one digit counts as high digit
    {"HexByteToInt", "12345", byteToInt, "18"},
    {"HexByteToInt", "", byteToInt, "0"},
    {"ByteToHex", "10", byteHex, "0A"},
    {"ByteToHex", "255", byteHex, "FF"},
    {"ByteToHex", "300", byteHex, "2C"},
    {"IntStrToHex", "255", hex2, "FF"},
    {"IntStrToHex", "256", hex2, "00"},
    {"IntStrToHex", "300", hex2, "2C"},
    {"IntStrToHex", "65535", hex4, "FFFF"},
    {"IntStrToHex", "65536", hex4, "0000"},
    {"IntStrToHex", "65446", hex4, "FFA6"},
    {"IntStrToHex", "7", hex3, "7"},
    {"IntStrToHex", "", hex2, "!"},
    {"IntStrToHex", "x", hex3, "!"}, // raises for every width
    {"IntStrToHex", "1A", hex4, "!"},
    {"HexStrToInt", "ff", strToIntHex, "255"},
    {"HexStrToInt", "FF", strToIntHex, "255"},
    {"HexStrToInt", "", strToIntHex, "0"},
    {"HexStrToInt", "zz", strToIntHex, "0"},
    {"HexStrToInt", "1 F", strToIntHex, "31"}, // stray characters are skipped entirely
    {"HexStrToInt", "1G", strToIntHex, "1"},
    {"HexToInt", "", hexToInt, "0"},
    {"HexToInt", "0A", hexToInt, "10"},
    {"HexToInt", "A0", hexToInt, "160"},
    {"HexToInt", "1G", hexToInt, "16"}, // stray characters keep their position
    {"HexToInt", "1f", hexToInt, "31"},
    {"HexToDecStr", "", decStr, "0"},
    {"HexToDecStr", "FFFF", decStr, "65535"},
    {"HexToDecStr", "FFA6", decStr, "65446"},
    {"HexToDecStr", "0A", decStr, "10"},
    {"HexToDecStr", "G0", decStr, "!"},
};

} // namespace

TEST(HexConvert, EveryRoutineAsTabled)
{
    for (const HexCase& c : Cases) {
        SCOPED_TRACE(std::string(c.routine) + "(\"" + c.argument.toStdString() + "\")");
        if (c.expected == u"!") {
            // An expected "!" means the call must throw; every other row must return without
            // throwing and match.
            EXPECT_THROW(c.run(c.argument), ConvertError);
        } else {
            QString got;
            EXPECT_NO_THROW(got = c.run(c.argument));
            EXPECT_EQ(got, c.expected);
        }
    }
}

TEST(HexConvert, BitTextAndHexAreInverse)
{
    // The values are padded to 8 lowercase digits; 0x7FFFFFFF keeps bit 31 clear, so the round
    // trip stays positive.
    for (int v : {0, 1, 0x5A, 0x1234, 0x7FFFFFFF}) {
        const QString hex = QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0'));
        EXPECT_EQ(BitStrToInt(HexToBitStr(hex)), v) << hex.toStdString();
    }
}
