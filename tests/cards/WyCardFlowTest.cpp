// The property card flow's own refusals, before any port opens.
#include "CardsFixture.h"
#include "Conversions.h"
#include "WyCardFlow.h"

using namespace cardtest;

namespace {

TEST(WyCardFlow, EmptyOrUnknownNumbersOpenNoPort)
{
    TempDatabase db;
    CardReaderSim sim;
    sim.insertCard(SimCard{});
    mapCom1(sim.path());
    RecordingHost host;

    EXPECT_EQ(MakeWyCard(host, QString()).end, CardFlowEnd::Declined);
    EXPECT_TRUE(host.scripted.shown().isEmpty());

    EXPECT_EQ(MakeWyCard(host, QStringLiteral("65001")).end, CardFlowEnd::EmptyNumber);
    EXPECT_EQ(host.scripted.texts(), QStringList{"物业信息出现异常！错误:卡号为空值"});
    EXPECT_EQ(host.scripted.last().caption, QStringLiteral("制卡提示"));
    EXPECT_TRUE(sim.received().empty());
    EXPECT_EQ(host.progress, 0);
    EXPECT_EQ(DM4->RecordADO.recordCount(), 0);
}

TEST(WyCardFlow, ABadDateStopsBeforeThePort)
{
    TempDatabase db;
    CardReaderSim sim;
    sim.insertCard(SimCard{});
    mapCom1(sim.path());
    Record row = DM4->wuyeADO.newRecord();
    row.setValue(u"卡号", QStringLiteral("65001"));
    row.setValue(u"注销状态", QStringLiteral("0"));
    row.setValue(u"有效期至", QStringLiteral("2030-12-31"));
    DM4->wuyeADO.append(row);
    RecordingHost host;
    EXPECT_THROW(MakeWyCard(host, QStringLiteral("65001")), ConvertError);
    EXPECT_TRUE(sim.received().empty());
    EXPECT_TRUE(host.scripted.shown().isEmpty());
    EXPECT_EQ(DM4->RecordADO.recordCount(), 0);
}

} // namespace
