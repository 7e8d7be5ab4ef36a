// Elevator rows: the number proposal, the check of typed values, add, modify, delete and look-up.
#include "DeviceRecords.h"
#include "CardsFixture.h"

namespace {

// A fresh fixture, and with it a new TempDatabase, is built for each test, so each test starts
// from the database that TempDatabase sets up.
class DeviceRecordsTest : public testing::Test {
protected:
    TempDatabase db;
};

// Builds a record as the form would pass it: the four times are fixed at 5, 1, 5 and 120, and only
// the number, name and the three floors vary.
TDeviceinfo typed(const QString& no, const QString& name, const QString& under = "4", const QString& top = "56",
                  const QString& common = "1")
{
    TDeviceinfo d;
    d.conno = no;
    d.ConName = name;
    d.Con_sxtime = "5";
    d.Con_dxtime = "1";
    d.Con_kzqtime = "5";
    d.Con_fkldtime = "120";
    d.dixia = under;
    d.ding = top;
    d.gg = common;
    return d;
}

TEST_F(DeviceRecordsTest, GetNewControlNoIsTheLargestFreeNumberComparedAsText)
{
    const struct {
        QStringList numbers;
        int expected;
    } cases[] = {
        {{}, 1},
        {{"1", "2", "4"}, 3},
        {{"1", "3", "5"}, 4},
        {{"1", "2", "3", "4", "5"}, 6},
        {{"1", "2", "3", "05"}, 5}, // "05" does not hold 5
        {{"2", "3"}, 1},
    };
    // The controlinfo table is emptied before each case, so only that case's numbers count. As the
    // cases show, {1,3,5} gives 4 rather than 2, and "05" leaves 5 free because numbers are
    // compared as text.
    for (const auto& c : cases) {
        DM4->execute(QStringLiteral("DELETE FROM controlinfo"));
        int n = 0;
        for (const QString& no : c.numbers)
            testrows::addElevator(QStringLiteral("梯") + QString::number(++n), no);
        EXPECT_EQ(GetNewControlNo(), c.expected) << c.numbers.join(',').toStdString();
    }
    DM4->execute(QStringLiteral("DELETE FROM controlinfo"));
    // With 1000 rows numbered 6 to 1005, the expected proposal is 0.
    DM4->transaction([] {
        for (int i = 1; i <= 1000; ++i)
            testrows::addElevator(QStringLiteral("梯") + QString::number(i), QString::number(i + 5));
    });
    EXPECT_EQ(GetNewControlNo(), 0);
}

TEST_F(DeviceRecordsTest, TypedValuesAreCheckedAndMadePlain)
{
    const struct {
        TDeviceinfo in;
        QString message; // empty: accepted
    } cases[] = {
        {typed("", "A"), "电梯编号不能为空值，请添加!"},
        {typed("  ", "A"), "电梯编号不能为空值，请添加!"},
        {typed("255", "A"), "电梯编号必须是0到254之间的整数!"},
        {typed("257", "A"), "电梯编号必须是0到254之间的整数!"},
        {typed("-1", "A"), "电梯编号必须是0到254之间的整数!"},
        {typed("1a", "A"), "电梯编号必须是0到254之间的整数!"},
        {typed("0", "A"), ""},
        {typed("254", "A"), ""},
        {typed("3", "A", "256"), "楼层信息必须是0到255之间的整数!"},
        {typed("3", "A", "4", ""), "楼层信息必须是0到255之间的整数!"},
        {typed("3", "A", "4", "56", "一"), "楼层信息必须是0到255之间的整数!"},
        {typed("3", "A", "0", "255", "0"), ""},
    };
    // An expected message that is empty means the record is accepted, since value_or turns an
    // accepted check into an empty string. The number must be 0 to 254 and each floor 0 to 255, as
    // the paired edge cases show.
    for (auto c : cases) {
        const auto message = checkDeviceInput(c.in);
        EXPECT_EQ(message.value_or(QString()), c.message) << c.in.conno.toStdString();
    }

    // An accepted check also rewrites the record: spaces are trimmed and leading zeros dropped, so
    // " 007 " becomes "7" and "04" becomes "4".
    TDeviceinfo padded = typed(" 007 ", "A", "04", " 56", "1 ");
    ASSERT_FALSE(checkDeviceInput(padded));
    EXPECT_EQ(padded.conno, QStringLiteral("7"));
    EXPECT_EQ(QStringList({padded.dixia, padded.ding, padded.gg}), QStringList({"4", "56", "1"}));
}

TEST_F(DeviceRecordsTest, AddModifyDeleteActOnTheOneRow)
{
    const AddedDevice a = AddDevice(typed("1", "一号梯"));
    ASSERT_FALSE(a.duplicateName);
    // Two rows may share number 1; only a repeated name is refused, and that refused add leaves
    // the count at 2.
    const AddedDevice b = AddDevice(typed("1", "二号梯", "2", "30")); // numbers may be shared
    ASSERT_FALSE(b.duplicateName);
    EXPECT_TRUE(AddDevice(typed("9", "一号梯")).duplicateName);
    EXPECT_EQ(DM4->devADO.recordCount(), 2);

    const auto rows = LoadDevList();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, QStringLiteral("一号梯"));
    EXPECT_EQ(rows[1].rowId, b.rowId);
    EXPECT_EQ(findDevices(QStringLiteral("ControlNo"), QStringLiteral("1")).size(), 2u);
    // A part of a name finds nothing, so the name look-up does not match substrings.
    EXPECT_TRUE(findDevices(QStringLiteral("ControlName"), QStringLiteral("一号")).empty());

    TDeviceinfo changed = *ShowDevInfoForModify(b.rowId);
    EXPECT_EQ(changed.ding, QStringLiteral("30"));
    EXPECT_EQ(changed.Con_fkldtime, QStringLiteral("120"));
    changed.conno = QStringLiteral("8");
    changed.Con_sxtime = QStringLiteral("250");
    EXPECT_TRUE(ModifyDevice(b.rowId, changed));
    TDeviceinfo info;
    GetDeviceInfo(QStringLiteral("二号梯"), info);
    EXPECT_EQ(info.error, QStringLiteral("0"));
    // The modify keeps b's own under floor of 2, while the number and the first time change.
    EXPECT_EQ(info.conno + "/" + info.Con_sxtime + "/" + info.dixia, QStringLiteral("8/250/2"));
    GetDeviceInfo(QStringLiteral("一号梯"), info);
    EXPECT_EQ(info.conno, QStringLiteral("1"));

    // Once the row is deleted, a second delete, a modify and a load for modify on its rowId all
    // report failure.
    EXPECT_TRUE(DeleteDevice(a.rowId));
    EXPECT_FALSE(DeleteDevice(a.rowId));
    EXPECT_FALSE(ModifyDevice(a.rowId, changed));
    EXPECT_FALSE(ShowDevInfoForModify(a.rowId));
    EXPECT_EQ(DM4->devADO.recordCount(), 1);

    TDeviceinfo missing;
    missing.conno = QStringLiteral("kept");
    // A name with no row sets error to "1" and leaves the record's other fields as they were.
    GetDeviceInfo(QStringLiteral("一号梯"), missing);
    EXPECT_EQ(missing.error, QStringLiteral("1"));
    EXPECT_EQ(missing.conno, QStringLiteral("kept"));
}

TEST_F(DeviceRecordsTest, ChoicesLeaveOutTheListedElevators)
{
    testrows::addElevator("A", "1", QStringLiteral("20"), QStringLiteral("2"));
    testrows::addElevator("B", "2", QStringLiteral("10"));
    testrows::addElevator("C", "3", QStringLiteral("30"), QStringLiteral("0"));
    const auto choices = LoadDevChoices({QStringLiteral("B")});
    ASSERT_EQ(choices.size(), 2u);
    // The third argument of addElevator lands in top and the fourth in under, so A reads under 2
    // and top 20.
    EXPECT_EQ(QStringList({choices[0].name, choices[0].no, choices[0].under, choices[0].top}),
              QStringList({"A", "1", "2", "20"}));
    EXPECT_EQ(choices[1].name, QStringLiteral("C"));
}

} // namespace
