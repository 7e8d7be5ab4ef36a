// The property card flow's own refusals, before any port opens.
#include "WyCardFlow.h"
#include "CardsFixture.h"
#include "Conversions.h"

using namespace cardtest;

namespace {

TEST(WyCardFlow, EmptyOrUnknownNumbersOpenNoPort)
{
    TempDatabase db;
    CardReaderSim sim;
    sim.insertCard(SimCard{});
    mapCom1(sim.path());
    RecordingHost host;

    // An empty number is declined without a single box.
    EXPECT_EQ(MakeWyCard(host, QString()).end, CardFlowEnd::Declined);
    EXPECT_TRUE(host.scripted.shown().isEmpty());

    // 65001 has no property row yet, which is reported as an empty number.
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
    // The date uses dashes, while the other tests use slashes, and the flow throws on it before
    // opening the port.
    row.setValue(u"有效期至", QStringLiteral("2030-12-31"));
    DM4->wuyeADO.append(row);
    RecordingHost host;
    EXPECT_THROW(MakeWyCard(host, QStringLiteral("65001")), ConvertError);
    EXPECT_TRUE(sim.received().empty());
    EXPECT_TRUE(host.scripted.shown().isEmpty());
    EXPECT_EQ(DM4->RecordADO.recordCount(), 0);
}

// Adds property card 65001 with the given state and expiry and returns its row id.
qint64 addCard(const QString& cancelled, const QString& until = QString())
{
    Record row = DM4->wuyeADO.newRecord();
    row.setValue(u"卡号", QStringLiteral("65001"));
    row.setValue(u"注销状态", cancelled);
    row.setValue(u"有效期至", until);
    return DM4->wuyeADO.append(row).rowId();
}

TEST(WyCardFlow, EveryStateButActiveAsksBeforeTheCardIsMade)
{
    // "1" is what this system writes; any other state but "0" comes from elsewhere and is logged
    // as cancelled, so it is asked about the same way.
    for (const char* state : {"0", "1", "2", "", "是", " 0"}) {
        TempDatabase db;
        RecordedSleeps noPause;
        CardReaderSim sim;
        sim.insertCard(SimCard{});
        mapCom1(sim.path());
        addCard(QString::fromUtf8(state));
        RecordingHost host;
        // Every question is answered No, so a card that is not active is never made.
        host.scripted.answer(mrNo);
        const CardFlowOutcome outcome = MakeWyCard(host, QStringLiteral("65001"));
        // Only exactly "0" counts as active; " 0" with a space is asked about like the rest.
        if (QByteArrayView(state) == "0") {
            EXPECT_EQ(outcome.end, CardFlowEnd::Finished);
            EXPECT_EQ(host.scripted.texts(), QStringList{"物业卡制作成功！"});
            EXPECT_EQ(DM4->RecordADO.recordCount(), 1);
            continue;
        }
        EXPECT_EQ(outcome.end, CardFlowEnd::Declined) << state;
        EXPECT_EQ(host.scripted.texts(), QStringList{"此信息已注销，是否继续发卡?"}) << state;
        EXPECT_TRUE(sim.received().empty()) << state;
        EXPECT_EQ(DM4->RecordADO.recordCount(), 0) << state;
    }
}

class CpuHost : public RecordingHost
{
public:
    // Reporting true here sends the flow down the CPU card path.
    bool sx1() override { return true; }
};

TEST(WyCardFlow, ARangeThatCannotCarryTheCardOpensNoPortAndStoresNothing)
{
    const struct {
        const char* lastSector;
        bool cpu;
        const char* until;
    } refused[] = {{"1", false, "2030/12/31"}, {"1", true, ""}, {"2", true, "2030/12/31"}};
    for (const auto& c : refused) {
        TempDatabase db;
        CardReaderSim sim;
        SimCard card;
        card.cpu = c.cpu;
        sim.insertCard(card);
        mapCom1(sim.path());
        DM4->SyssetADO.editFirst([&](Record& row) {
            row.setValue(u"sSec", QStringLiteral("1"));
            row.setValue(u"eSec", QString::fromUtf8(c.lastSector));
        });
        addCard(QStringLiteral("0"), QString::fromUtf8(c.until));
        CpuHost cpu;
        RecordingHost mifare;
        // The host is picked to match the simulated card's kind.
        RecordingHost& host = c.cpu ? cpu : mifare;
        EXPECT_THROW(MakeWyCard(host, QStringLiteral("65001")), ConvertError) << c.lastSector << c.cpu;
        EXPECT_TRUE(sim.received().empty());
        EXPECT_TRUE(host.scripted.shown().isEmpty());
        EXPECT_EQ(host.progress, 0);
        EXPECT_EQ(DM4->RecordADO.recordCount(), 0);
        EXPECT_TRUE(host.listRows.empty());
    }
}

} // namespace
