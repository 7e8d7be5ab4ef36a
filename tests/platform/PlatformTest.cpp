// Conversions, regional formats, escaped texts, the handler guard, password hashing and the compact list row.
#include "Conversions.h"
#include "ErrorGuard.h"
#include "EscapedText.h"
#include "LocalConfig.h"
#include "PasswordHash.h"
#include "RegionalFormat.h"
#include "TextRow.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each text goes through all three integer readers. tryStrToInt reports success by its return
// value and writes the value to out. strToInt throws ConvertError on exactly the texts tryStrToInt
// refuses. strToIntDef returns the given default for those texts. A sign and leading zeros are
// accepted. Spaces on either side, a bare sign, 2147483648 (one past INT_MAX), "$10" and fullwidth
// digits are refused.
TEST(Conversions, StrictDecimalIntegers)
{
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"0", true, 0},          {"65000", true, 65000},   {"-12", true, -12},  {"+7", true, 7},
        {"007", true, 7},        {"2147483647", true, INT_MAX}, {"-2147483648", true, INT_MIN},
        {"", false, 0},          {" 1", false, 0},         {"1 ", false, 0},    {"1a", false, 0},
        {"-", false, 0},         {"2147483648", false, 0}, {"$10", false, 0},   {"１２", false, 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        int out = 0;
        EXPECT_EQ(tryStrToInt(text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.value) << c.text;
            EXPECT_EQ(strToInt(text), c.value);
        } else {
            EXPECT_THROW(strToInt(text), ConvertError) << c.text;
            EXPECT_EQ(strToIntDef(text, -99), -99);
        }
    }
}

// parseNumber reads decimal, or hexadecimal after 0x or 0X, with spaces around it allowed. A
// leading zero keeps the text decimal, so "010" is 10 and "09" is 9. A sign, an exponent or a
// 0b/0o prefix makes the text no number. The largest value is 4294967295 (0xFFFFFFFF), so
// 4294967296 and 0x100000000 are refused.
TEST(LocalConfig, NumbersAreDecimalOrHexadecimalExactly)
{
    const struct {
        const char* text;
        qint64 value; // -1: not a number
    } cases[] = {
        {"0", 0},       {"010", 10},       {"09", 9},           {"0x1F", 31},   {"0X1f", 31},
        {" 7 ", 7},     {"4294967295", 4294967295LL}, {"0xFFFFFFFF", 4294967295LL},
        {"", -1},       {"0x", -1},        {"-1", -1},          {"+1", -1},     {"1e3", -1},
        {"0b1", -1},    {"0o7", -1},       {"1.0", -1},         {"1 0", -1},    {"0x1G", -1},
        {"１２", -1},   {"4294967296", -1}, {"0x100000000", -1}, {"99999999999", -1},
    };
    for (const auto& c : cases) {
        // value_or(-1) turns an empty result into the table's -1 marker, so accepted and refused
        // texts are checked by one comparison.
        const auto n = LocalConfig::parseNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(n.value_or(-1), c.value) << c.text;
    }
}

// number(key, fallback, min, max) returns the fallback 42 both when the key is absent and when its
// value is empty. It reads "0x10" as 16. It throws for 256, one past the maximum, rather than
// clamping.
TEST(LocalConfig, NumberFallsBackWhenAbsentAndRefusesOutOfRange)
{
    QTemporaryDir dir;
    // The values set below go to a file inside the temporary directory.
    LocalConfig::usePath(dir.filePath(QStringLiteral("vantrel.conf")));
    EXPECT_EQ(LocalConfig::number(QStringLiteral("g/n"), 42, 0, 255), 42);
    LocalConfig::setValue(QStringLiteral("g/n"), QString());
    EXPECT_EQ(LocalConfig::number(QStringLiteral("g/n"), 42, 0, 255), 42);
    LocalConfig::setValue(QStringLiteral("g/n"), QStringLiteral("0x10"));
    EXPECT_EQ(LocalConfig::number(QStringLiteral("g/n"), 42, 0, 255), 16);
    LocalConfig::setValue(QStringLiteral("g/n"), 256);
    EXPECT_THROW(LocalConfig::number(QStringLiteral("g/n"), 42, 0, 255), ConvertError);
    // A comma makes the INI value a list: no number either.
    LocalConfig::setValue(QStringLiteral("g/n"), QStringList{"1", "2"});
    // A list value must throw. The message must name the key, the stored text joined with a comma
    // inside curly quotes, and the range as "0到255".
    try {
        LocalConfig::number(QStringLiteral("g/n"), 42, 0, 255);
        ADD_FAILURE() << "a list was taken as a number";
    } catch (const ConvertError& e) {
        const QString message = QString::fromUtf8(e.what());
        EXPECT_TRUE(message.contains(QStringLiteral("g/n")) && message.contains(QStringLiteral("“1,2”")) &&
                    message.contains(QStringLiteral("0到255")))
            << e.what();
    }
    // An empty path is set again before dir and its file are removed at the end of the scope.
    LocalConfig::usePath(QString());
}

// Dates are written with slashes and zero padding, so 7 March 2026 gives "2026/03/07". The
// unpadded "2026/3/7" reads back as the same date. Times work the same way: "9:5:0" reads as
// 09:05:00. strToDate throws on empty text instead of returning an invalid date.
TEST(RegionalFormat, WritesTheMaskAndReadsBackWhatItWrites)
{
    const QDate d(2026, 3, 7);
    EXPECT_EQ(RegionalFormat::shortDate(d), "2026/03/07");
    EXPECT_EQ(RegionalFormat::parseShortDate("2026/03/07"), d);
    EXPECT_EQ(RegionalFormat::parseShortDate("2026/3/7"), d);
    EXPECT_THROW(RegionalFormat::strToDate(""), ConvertError);

    const QTime t(9, 5, 0);
    EXPECT_EQ(RegionalFormat::longTime(t), "09:05:00");
    EXPECT_EQ(RegionalFormat::parseLongTime("09:05:00"), t);
    EXPECT_EQ(RegionalFormat::parseLongTime("9:5:0"), t);
}

// Texts that are no date or no time, nothing after the last digit either (not even a line break).
TEST(RegionalFormat, RefusesTextsThatAreNotExactlyADateOrATime)
{
    // "2026-03-07" is refused for its separator and "2026/02/30" because February has no 30th.
    // Every text refused here also makes strToDate throw.
    for (const char* text : {"2026-03-07", "2026/02/30", "2025/03/07\n", "2025/3/7\n", "2025/03/07\r\n",
                             "2025/03/07 ", "\n2025/03/07"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(RegionalFormat::parseShortDate(QString::fromLatin1(text)));
        EXPECT_THROW(RegionalFormat::strToDate(QString::fromLatin1(text)), ConvertError);
    }
    // Hour 25 is out of range. The other texts are valid times followed by a line break or a
    // space.
    for (const char* text : {"25:00:00", "4:5:7\n", "04:05:07\n", "04:05:07\r\n", "04:05:07 "}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(RegionalFormat::parseLongTime(QString::fromLatin1(text)));
    }
}

// What shows nothing in a message is written as an escape; what shows itself stays.
TEST(EscapedText, ShowsEveryCharacterAStoredTextHolds)
{
    const struct {
        QString text;
        const char* shown;
    } cases[] = {
        {"08:00:00", "08:00:00"},
        {"8点", "8点"},
        {"08:00:00\n", "08:00:00\\n"},
        {"2030/12/31\r\n", "2030/12/31\\r\\n"},
        {"\t1 2", "\\t1 2"},
        {QString(QChar(0)) + "1\x1b\x7f" + QChar(0x85), "\\x001\\x1B\\x7F\\u0085"},
        {QString(QChar(0x200B)) + "5" + QChar(0x2028) + QChar(0xFEFF), "\\u200B5\\u2028\\uFEFF"},
        {"a\\n", "a\\\\n"}, // a backslash and an n stored as text
        {QString(QChar(0xD800)) + "x" + QString::fromUcs4(U"\U0001F600"), "\\uD800x\U0001F600"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escapedText(c.text), QString::fromUtf8(c.shown)) << c.shown;
}

// Stored bytes: a byte that starts no UTF-8 character is written \xHH, everything else reads as
// escapedText shows it, so a stray byte and a control character never look alike.
TEST(EscapedText, StoredBytesShowEachStrayByte)
{
    const struct {
        QByteArray bytes;
        const char* shown;
    } cases[] = {
        {"\xE5\xBC\xA0\xFF", "张\\xFF"},
        {"\xC0\xAF", "\\xC0\\xAF"},                   // an overlong "/"
        {"\xC2\x80|\x80", "\\u0080|\\x80"},           // U+0080, then a stray continuation byte
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},          // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, // past U+10FFFF
        {"\xE5\xBC", "\\xE5\\xBC"},                   // cut short
        {"a\r\n\xFE\xF0\x9F\x98\x80", "a\\r\\n\\xFE\U0001F600"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escapedBytes(c.bytes), QString::fromUtf8(c.shown)) << c.shown;
        // isUtf8 is expected to be true exactly when the shown text has no \x escape. That holds
        // here only because none of these inputs has a control byte, which escapedText would also
        // show as \xHH.
        EXPECT_EQ(isUtf8(c.bytes), !QString::fromUtf8(c.shown).contains(QStringLiteral("\\x"))) << c.shown;
    }
}

// Installing the FixedClock makes Clock::current return it. Installing nullptr makes current
// return some other clock.
TEST(Clock, FixedClockIsInstalledAndRemoved)
{
    FixedClock fixed(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    Clock::install(&fixed);
    EXPECT_EQ(Clock::current().now().date(), QDate(2020, 1, 2));
    Clock::install(nullptr);
    EXPECT_NE(&Clock::current(), &fixed);
}

// run returns false when the callable throws and stops it at the throw, so after stays false. It
// returns true when the callable finishes. A thrown int also reaches the handler, which makes two
// reports in total. setHandler returns the handler it replaces, and that handler is restored
// before the assertions.
TEST(ErrorGuard, ReportsAndAbandonsTheHandler)
{
    QStringList reported;
    auto previous = ErrorGuard::setHandler([&](const QString& m) { reported << m; });
    bool after = false;
    EXPECT_FALSE(ErrorGuard::run([&] {
        strToInt(QStringLiteral("abc"));
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_TRUE(ErrorGuard::run([] {}));
    ErrorGuard::run([] { throw 42; });
    ErrorGuard::setHandler(previous);
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported[0], "'abc' is not a valid integer value");
}

// Two hashes of the same password differ, so each hash carries its own salt. verify is case
// sensitive and refuses the empty password.
TEST(PasswordHash, HashesAreSaltedAndVerify)
{
    const QString a = PasswordHash::hash("secret");
    const QString b = PasswordHash::hash("secret");
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.contains("secret"));
    EXPECT_TRUE(PasswordHash::isHash(a));
    EXPECT_TRUE(PasswordHash::verify("secret", a));
    EXPECT_FALSE(PasswordHash::verify("Secret", a));
    EXPECT_FALSE(PasswordHash::verify("", a));
}

// A text is not taken as a hash just for starting with "$". Text that is not a hash is compared to
// the password as stored, character for character.
TEST(PasswordHash, LegacyClearTextComparesExactly)
{
    EXPECT_FALSE(PasswordHash::isHash("abc123"));
    EXPECT_FALSE(PasswordHash::isHash("$abc"));
    EXPECT_TRUE(PasswordHash::verify("abc123", "abc123"));
    EXPECT_FALSE(PasswordHash::verify("ABC123", "abc123"));
}

TEST(PasswordHash, PasswordsLibcryptCannotTakeAsTheyAreHashAndVerifyByTheirDigest)
{
    const QString longOne(600, u'密'); // 1800 bytes in UTF-8
    // The lengths 511 and 512 sit on either side of one boundary. Each password, with its last
    // character removed, must fail against its own hash.
    const QString justBelow(511, u'a'), atLimit(512, u'a');
    const QString withNul = QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd");
    for (const QString& password : {longOne, justBelow, atLimit, withNul}) {
        const QString h = PasswordHash::hash(password);
        EXPECT_TRUE(PasswordHash::isHash(h)) << password.size();
        EXPECT_TRUE(PasswordHash::verify(password, h)) << password.size();
        EXPECT_FALSE(PasswordHash::verify(password.chopped(1), h)) << password.size();
    }
    // Nothing is cut off: a NUL ends no password, and the last byte of a long one counts.
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("ab"), PasswordHash::hash(withNul)));
    EXPECT_FALSE(PasswordHash::verify(longOne.chopped(1) + u'x', PasswordHash::hash(longOne)));
    // A long clear text from elsewhere still compares exactly.
    EXPECT_TRUE(PasswordHash::verify(longOne, longOne));
}

// Cells must come back unchanged. This includes the 0x1F separator inside a cell and as a whole
// cell, NUL, and lengths of 127, 128 and 20000 characters. An index of -1 or one past the end
// gives an empty string.
TEST(TextRow, HoldsAnyCellText)
{
    const QString unitSeparator(1, QChar(0x1F));
    const QList<QStringList> rows = {
        {},
        {""},
        {"", ""},
        {"a" + unitSeparator + "b", "c", unitSeparator},
        {QString(QChar(0)), "\x01\x7F\xC2\x80", "尾"},
        {QString(127, u'x'), QString(128, u'y'), QString(20000, u'字'), ""},
    };
    for (const QStringList& cells : rows) {
        const TextRow row(cells);
        EXPECT_EQ(row.cells(), cells);
        EXPECT_EQ(row.cellCount(), cells.size());
        for (int i = 0; i < cells.size(); ++i)
            EXPECT_EQ(row.cell(i), cells[i]) << i;
        EXPECT_EQ(row.cell(int(cells.size())), QString());
        EXPECT_EQ(row.cell(-1), QString());

        TextRow built; // cell by cell, as the long lists are filled
        for (const QString& c : cells)
            built.append(QByteArrayView(c.toUtf8()));
        EXPECT_EQ(built.cells(), cells);
    }
}
