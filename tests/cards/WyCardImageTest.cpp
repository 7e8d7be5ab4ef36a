// The property-staff card images, their date block and the read-back of a property card.
#include "WyCardImage.h"
#include "CardsFixture.h"
#include "Conversions.h"

using namespace cardtest;

namespace {

const QString Ff = QStringLiteral("FF");

Tiniinfo settings(const QString& community = QStringLiteral("1"),
                  const QString& lastSector = QStringLiteral("5"))
{
    Tiniinfo s;
    s.xiaoquno = community;
    s.sSec = QStringLiteral("1");
    s.eSec = lastSector;
    return s;
}

Twycardinfo card(const QString& number, const QString& until = QString())
{
    Twycardinfo c;
    c.CardNo = number;
    c.youxiaoqi = until;
    return c;
}

// Each expected block is 32 hex digits, or 16 bytes: the day, the month and the two-digit year as
// one byte each (2030/12/31 gives 1F 0C 1E), then 11 FF filler bytes, then the two check bytes
// that the constants below work out.
TEST(WyCardImage, DateBlockWithTheCheckPair)
{
    // Constants of one site: first = (d + m + y + 3) * 2, second = ((d&0F) + (m&0F) + (y&0F)) * 5.
    CardCheckConstants check;
    check.dateAddend = 3;
    check.dateFactor = 2;
    check.dateMask = 0x0F;
    check.dateMaskFactor = 5;
    const struct {
        const char* date;
        const char* bytes;
        const char* pair;
    } cases[] = {
        {"2030/12/31", "1F0C1E", "98CD"}, // (31+12+30+3)*2 = 152; (15+12+14)*5 = 205
        {"2000/1/1", "010100", "0A0A"},   // (1+1+0+3)*2; (1+1+0)*5
        {"2099/06/15", "0F0663", "F678"}, // (15+6+99+3)*2 = 246; (15+6+3)*5 = 120
        {"", "FBFBFB", "E8A5"},           // (251*3+3)*2 mod 256 = 232; (11*3)*5 = 165
    };
    // The date is attached to each failure, so a failing case can be told apart from the others.
    for (const auto& c : cases) {
        EXPECT_EQ(WyCardDateBlock(QString::fromUtf8(c.date), check),
                  QString::fromUtf8(c.bytes) + Ff.repeated(11) + QString::fromUtf8(c.pair))
            << c.date;
    }
}

TEST(WyCardImage, MifareAndCpuLayouts)
{
    // These are default-constructed constants. The expected date text comes from WyCardDateBlock
    // with the same constants, so this test checks where each text goes, whatever the check values
    // are.
    const CardCheckConstants check;
    const QString header = QStringLiteral("0001FDE903") + QStringLiteral("F").repeated(22);
    const QString date = WyCardDateBlock(QStringLiteral("2030/12/31"), check);
    TCinfo mifare, cpu;
    MakeWyCardData(settings(), card(QStringLiteral("65001"), QStringLiteral("2030/12/31")), mifare, check);
    MakeWyCardDataEx(settings(), card(QStringLiteral("65001"), QStringLiteral("2030/12/31")), cpu, check);
    // Texts 12-14 stay empty on both writers. Texts up to 11 are header, date or a full FF block.
    // Mifare puts the header at 0 and the date at 3; CPU puts the header at 3 and the date at 6.
    for (int k = 0; k < 15; ++k) {
        const QString m = k == 0 ? header : k == 3 ? date : k < 12 ? Ff.repeated(16) : QString();
        const QString c = k == 3 ? header : k == 6 ? date : k < 12 ? Ff.repeated(16) : QString();
        EXPECT_EQ(mifare.cinfo[size_t(k)], m) << "Mifare text " << k;
        EXPECT_EQ(cpu.cinfo[size_t(k)], c) << "CPU text " << k;
    }
    // A card with no end date still gets its date block, in the empty-date form whose three date
    // bytes are FB.
    TCinfo noDate;
    MakeWyCardData(settings(), card(QStringLiteral("65001")), noDate, check);
    EXPECT_EQ(noDate.cinfo[3], WyCardDateBlock(QString(), check));
    EXPECT_TRUE(noDate.cinfo[3].startsWith(QStringLiteral("FBFBFB")));
}

TEST(WyCardImage, ValuesThatDoNotConvertOrFitLeaveTheImageAlone)
{
    // Each case fails to convert or to fit. It has a month 13, a date not in y/m/d form, an empty
    // card number, a number of 70000 or -1, a community that is not a number, or a community of
    // 65536.
    const struct {
        const char* community;
        const char* number;
        const char* until;
    } cases[] = {
        {"1", "65001", "2030/13/01"}, {"1", "65001", "31.12.2030"}, {"1", "", ""},
        {"1", "70000", ""},           {"1", "-1", ""},              {"x", "65001", ""},
        {"65536", "65001", ""},
    };
    for (const auto& c : cases) {
        TCinfo image;
        // The marker shows that a refused card leaves the whole image as it was, not just half
        // built.
        image.cinfo[0] = QStringLiteral("untouched");
        EXPECT_THROW(MakeWyCardData(settings(QString::fromUtf8(c.community)),
                                    card(QString::fromUtf8(c.number), QString::fromUtf8(c.until)), image, {}),
                     ConvertError)
            << c.community << ' ' << c.number << ' ' << c.until;
        EXPECT_EQ(image.cinfo[0], QStringLiteral("untouched"));
    }
}

TEST(WyCardImage, ARangeTooShortForTheCardIsRefusedOnBothWriters)
{
    // What the card needs must lie in the range, or the card is refused before anything is built.
    const QString date = QStringLiteral("写不下物业卡的截止日期：须至少");
    const QString header = QStringLiteral("写不下CPU物业卡：须至少");
    const struct {
        const char* lastSector;
        bool cpu;
        const char* until;
        // An empty refusal means the card must build without error and overwrite cinfo[0].
        QString refusal; // empty: built
    } cases[] = {
        {"1", false, "", {}},
        {"1", false, "2030/12/31", QStringLiteral("只有1个扇区，") + date + QStringLiteral("2个扇区")},
        {"2", false, "2030/12/31", {}},
        {"1", true, "", QStringLiteral("只有1个扇区，") + header + QStringLiteral("2个扇区")},
        {"1", true, "2030/12/31", QStringLiteral("只有1个扇区，") + header + QStringLiteral("3个扇区")},
        {"2", true, "", {}},
        {"2", true, "2030/12/31", QStringLiteral("只有2个扇区，") + date + QStringLiteral("3个扇区")},
        {"3", true, "2030/12/31", {}},
        {"5", true, "2030/12/31", {}},
    };
    for (const auto& c : cases) {
        const std::string what =
            QStringLiteral("sectors 1-%1 %2 %3")
                .arg(QString::fromUtf8(c.lastSector), c.cpu ? "CPU" : "Mifare", QString::fromUtf8(c.until))
                .toStdString();
        const Tiniinfo s = settings(QStringLiteral("1"), QString::fromUtf8(c.lastSector));
        const Twycardinfo w = card(QStringLiteral("65001"), QString::fromUtf8(c.until));
        TCinfo image;
        image.cinfo[0] = QStringLiteral("untouched");
        QString error;
        try {
            c.cpu ? MakeWyCardDataEx(s, w, image, {}) : MakeWyCardData(s, w, image, {});
        } catch (const ConvertError& e) {
            error = QString::fromUtf8(e.what());
        }
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(error, QString()) << what;
            EXPECT_NE(image.cinfo[0], QStringLiteral("untouched")) << what;
        } else {
            // The check uses contains, not equality, so the message may carry more text around the
            // refusal.
            EXPECT_TRUE(error.contains(c.refusal)) << what << ": " << error.toStdString();
            EXPECT_EQ(image.cinfo[0], QStringLiteral("untouched")) << what;
        }
    }
}

// It records the host's calls in order. The modify entry reads EditWyCardNo at call time, so it
// shows the number ShowWyCard had set when it opened the dialog.
class EditRecorder : public WyCardEditHost {
public:
    void showModifyWyCard(qint64 rowId) override
    {
        calls << QStringLiteral("modify %1 row %2").arg(EditWyCardNo).arg(rowId);
    }
    void reloadWyCardList() override { calls << QStringLiteral("reload"); }
    QStringList calls;
};

// It appends an uncancelled property card with the given number and returns its row id.
qint64 addWyRow(const QString& number)
{
    Record row = DM4->wuyeADO.newRecord();
    row.setValue(u"卡号", number);
    row.setValue(u"注销状态", QStringLiteral("0"));
    return DM4->wuyeADO.append(row).rowId();
}

TEST(WyCardImage, ShowWyCardNamesTheNumberAndOpensTheModifyDialog)
{
    TempDatabase db;
    addWyRow(QStringLiteral("65002"));
    // A number that appears twice names the earlier row, so first is the one expected in the
    // modify call.
    const qint64 first = addWyRow(QStringLiteral("65001"));
    addWyRow(QStringLiteral("65001")); // the same number again, written elsewhere
    TCinfo read;
    read.cinfo[0] = QStringLiteral("0100FDE903") + QStringLiteral("F").repeated(22);
    RecordingHost view;
    EditRecorder host;
    ShowWyCard(read, view, host);
    EXPECT_EQ(view.memo, (QStringList{"读取的IC卡为：物业卡", "IC卡编号为：65001"}));
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("modify 65001 row %1").arg(first), "reload"}));

    // The row a number names: its own text first, else its value, else none.
    const qint64 zeros = addWyRow(QStringLiteral("065003"));
    const qint64 exact = addWyRow(QStringLiteral("065004"));
    addWyRow(QStringLiteral("65004"));
    EXPECT_EQ(FindWyCardRow(QStringLiteral("65003")), zeros);
    EXPECT_EQ(FindWyCardRow(QStringLiteral("065004")), exact);
    EXPECT_EQ(FindWyCardRow(QStringLiteral("65005")), -1);
    EXPECT_EQ(FindWyCardRow(QString()), -1);

    // A header that was not read adds nothing.
    for (const char* text : {"", "0100FD"}) {
        RecordingHost quiet;
        EditRecorder none;
        read.cinfo[0] = QString::fromLatin1(text);
        ShowWyCard(read, quiet, none);
        EXPECT_TRUE(quiet.memo.isEmpty());
        EXPECT_TRUE(none.calls.isEmpty());
    }
}

} // namespace
