// The elevator-number card: its image byte for byte, its read-back lines, and the make flow's
// refusal of a value that is not a number before the port opens.
#include "CardIO.h"
#include "CardsFixture.h"
#include "Conversions.h"
#include "DevNoCard.h"
#include "DeviceInfo.h"
#include "DeviceRows.h"

using namespace cardtest;

namespace {

// The examples' elevator, with clock texts that the builder must empty.
TDeviceinfo elevator(const QString& conno)
{
    TDeviceinfo d = testrows::sampleElevator(conno);
    d.ConDate = QStringLiteral("2016/02/26");
    d.ConTime = QStringLiteral("14:30:15");
    return d;
}

Tiniinfo community(const QString& number)
{
    Tiniinfo s;
    s.xiaoquno = number;
    return s;
}

const QString FF16 = QString(32, u'F');

TEST(DevNoCardData, BuildsEveryByte)
{
    const DevNoClock off;
    const DevNoClock on{true, QStringLiteral("2016/02/26"), QStringLiteral("14:30:15")};
    const struct {
        const char* community;
        const char* conno;
        DevNoClock clock;
        const char* block0;
    } cases[] = {
        {"1", "3", off, "0001FFFE010305010578FFFFFFFFFFFF"},
        {"1", "3", on, "0001FFFE010305010578" "10021A050E1E"}, // a Friday; seconds are not stored
        {"1", "300", off, "0001FFFE012C05010578FFFFFFFFFFFF"}, // the controller number keeps its low byte
        {"1", "256", off, "0001FFFE010005010578FFFFFFFFFFFF"},
        {"4660", "3", off, "1234FFFE010305010578FFFFFFFFFFFF"}, // community high byte first
        {"1", "3", {true, QStringLiteral("2021/01/03"), QStringLiteral("00:05:59")},
         "0001FFFE010305010578" "150103000005"}, // a Sunday is 0
    };
    for (const auto& c : cases) {
        TDeviceinfo d = elevator(QString::fromLatin1(c.conno));
        TCinfo image;
        image.cinfo[12] = QStringLiteral("kept");
        MakeDevNoCardData(community(QString::fromLatin1(c.community)), d, image, c.clock);
        EXPECT_EQ(image.cinfo[0], QString::fromLatin1(c.block0)) << c.conno;
        EXPECT_EQ(image.cinfo[1], QStringLiteral("043801") + QString(26, u'F'));
        for (int k = 2; k <= 11; ++k)
            EXPECT_EQ(image.cinfo[size_t(k)], FF16) << k;
        EXPECT_EQ(image.cinfo[12], QStringLiteral("kept"));
        EXPECT_TRUE(image.cinfo[13].isEmpty() && image.cinfo[14].isEmpty());
        // Only the clock texts of the record are emptied.
        EXPECT_TRUE(d.ConDate.isEmpty() && d.ConTime.isEmpty());
        EXPECT_EQ(d.Con_fkldtime, QStringLiteral("120"));
    }
}

TEST(DevNoCardData, RefusesValuesThatAreNotNumbersAndLeavesTheImage)
{
    const struct {
        const char* field;
        DevNoClock clock;
    } cases[] = {{"conno", {}}, {"time", {}}, {"floor", {}}, {"empty", {}},
                 {"date", {true, QStringLiteral("2016/02/30"), QStringLiteral("14:30:15")}},
                 {"clock", {true, QStringLiteral("2016/02/26"), QStringLiteral("25:00:00")}}};
    for (const auto& c : cases) {
        TDeviceinfo d = elevator(QStringLiteral("3"));
        const QString field = QString::fromLatin1(c.field);
        if (field == u"conno")
            d.conno = QStringLiteral("abc");
        else if (field == u"time")
            d.Con_kzqtime = QStringLiteral("5s");
        else if (field == u"floor")
            d.ding = QStringLiteral("5.5");
        else if (field == u"empty")
            d = TDeviceinfo{}; // an elevator without a row
        TCinfo image;
        EXPECT_THROW(MakeDevNoCardData(community(QStringLiteral("1")), d, image, c.clock), ConvertError) << c.field;
        EXPECT_TRUE(image.cinfo[0].isEmpty() && image.cinfo[1].isEmpty()) << c.field;
    }
}

// Stored values that do not fit their byte (rows written elsewhere). Only the controller number
// keeps its low byte above 255; below 0, or with the low byte FF (an owner card's free slot), it
// is refused as well.
struct UnfitValue {
    const char* field;
    QString TDeviceinfo::*member;
    const char* value;
};

const UnfitValue unfitValues[] = {
    {"授权楼层开放时间", &TDeviceinfo::Con_sxtime, "300"},
    {"授权楼层开放时间", &TDeviceinfo::Con_sxtime, "256"},
    {"自动选层按下时间", &TDeviceinfo::Con_dxtime, "-1"},
    {"主继电器导通时间", &TDeviceinfo::Con_kzqtime, "65536"},
    {"访客联动等待时间", &TDeviceinfo::Con_fkldtime, "-1"},
    {"地下楼层", &TDeviceinfo::dixia, "-5"},
    {"顶层楼层", &TDeviceinfo::ding, "300"},
    {"顶层楼层", &TDeviceinfo::ding, "-2147483648"},
    {"公共楼层", &TDeviceinfo::gg, "256"},
    {"电梯编号", &TDeviceinfo::conno, "-1"},
    {"电梯编号", &TDeviceinfo::conno, "-256"},
    {"电梯编号", &TDeviceinfo::conno, "255"},
    {"电梯编号", &TDeviceinfo::conno, "511"},
};

TEST(DevNoCardData, RefusesEveryValueThatDoesNotFitItsByteNamingElevatorAndField)
{
    for (const UnfitValue& c : unfitValues) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        TDeviceinfo d = elevator(QStringLiteral("3"));
        d.*c.member = QString::fromLatin1(c.value);
        TCinfo image;
        try {
            MakeDevNoCardData(community(QStringLiteral("1")), d, image, {});
            ADD_FAILURE() << "accepted";
        } catch (const ConvertError& e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.contains(QStringLiteral("电梯“1号梯”的%1“%2”无效")
                                             .arg(QString::fromUtf8(c.field), QString::fromLatin1(c.value))))
                << message.toStdString();
        }
        EXPECT_TRUE(image.cinfo[0].isEmpty() && image.cinfo[1].isEmpty());
    }
    // The largest values that fit are written as they are.
    TDeviceinfo d = elevator(QStringLiteral("254"));
    for (QString TDeviceinfo::*v : {&TDeviceinfo::Con_sxtime, &TDeviceinfo::Con_dxtime, &TDeviceinfo::Con_kzqtime,
                                    &TDeviceinfo::Con_fkldtime, &TDeviceinfo::dixia, &TDeviceinfo::ding,
                                    &TDeviceinfo::gg})
        d.*v = QStringLiteral("255");
    TCinfo image;
    MakeDevNoCardData(community(QStringLiteral("1")), d, image, {});
    EXPECT_EQ(image.cinfo[0], QStringLiteral("0001FFFE01FEFFFFFFFFFFFFFFFFFFFF"));
    EXPECT_EQ(image.cinfo[1], QString(32, u'F'));
}

TEST(DevNoCardReadBack, ShowsControllerAndTimes)
{
    TCinfo card;
    // As read from the card: community low byte first.
    card.cinfo[0] = QStringLiteral("0100FFFE010305010578FFFFFFFFFFFF");
    RecordingHost host;
    ShowDevNoCard(card, host);
    EXPECT_EQ(host.memo, (QStringList{"读取的IC卡为：电梯编号卡", "电梯编号：3", "授权楼层开放时间：5秒",
                                      "自动选层按下时间：1秒", "主继电器导通时间：5秒", "访客联动等待时间：120秒"}));
}

TEST(DevNoCardFlow, AValueThatIsNotANumberStopsBeforeThePortOpens)
{
    TempDatabase db;
    CardReaderSim sim;
    mapCom1(sim.path());
    sim.insertCard(SimCard{});
    RecordingHost host;
    DevInfo = TDeviceinfo{};
    int asked = 0;
    const auto device = [&] {
        ++asked;
        EXPECT_EQ(host.progress, 10);
        return elevator(QStringLiteral("abc"));
    };
    EXPECT_THROW(MakeDevNoCard(host, device, {}), ConvertError);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(DevInfo.conno, QStringLiteral("abc")); // the record of this make action
    EXPECT_EQ(host.progress, 0); // every flow ends with the bar at 0, a failing one too
    EXPECT_TRUE(sim.received().empty());
    EXPECT_TRUE(host.scripted.shown().isEmpty());

    // A value that does not fit its byte stops the flow the same way: nothing reaches the line.
    for (const UnfitValue& c : unfitValues) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        const auto unfit = [&] {
            TDeviceinfo d = elevator(QStringLiteral("3"));
            d.*c.member = QString::fromLatin1(c.value);
            return d;
        };
        EXPECT_THROW(MakeDevNoCard(host, unfit, {}), ConvertError);
        EXPECT_TRUE(sim.received().empty());
        EXPECT_TRUE(host.scripted.shown().isEmpty());
    }
}

} // namespace
