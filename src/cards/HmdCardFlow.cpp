// Blacklist card-making flows.
#include "HmdCardFlow.h"

#include "CardSettings.h"

namespace {

QStringList cardNumbers(const std::vector<CardListRow>& rows)
{
    QStringList numbers;
    // Only the card numbers go into the image, in the list's order.
    numbers.reserve(qsizetype(rows.size()));
    for (const CardListRow& row : rows)
        numbers << row.cardNo;
    return numbers;
}

bool refuseWithoutElevator(CardFlowHost& host, const HmdElevator* elevator)
{
    if (elevator)
        return false;
    host.spsm1().MessageDlg(QStringLiteral("请选择一部电梯"), QStringLiteral("提示"), MsgType::Information, mbOK);
    // Resets the progress bar that the refused flow never moved.
    host.operationView().setProgress(0);
    return true;
}

int runHmdFlow(CardFlowHost& host, const HmdElevator& elevator, const std::vector<CardListRow>& blacklist,
               const std::function<void()>& store, const std::function<void()>& written)
{
    // Checked before the reader is touched; -1 covers both a database refusal and a list the card
    // cannot carry.
    if (!BlacklistFitsCard(host, BlacklistCard::Owner, qsizetype(blacklist.size())))
        return -1;
    CardFlowSteps steps;
    // The image is built when the flow reaches the write, with the settings the flow read; a
    // ConvertError raised here comes before anything is stored.
    steps.buildAndWrite = [&](const Tiniinfo& settings) -> int {
        TCinfo image;
        MakeHmdCardData(settings, elevator.controlNo, elevator.controlName, cardNumbers(blacklist), image);
        return WriteICCard(settings, image, host.operationView());
    };
    steps.addRecord = store;    // runs only after the card was written
    steps.showWritten = written; // and this once its rows are committed
    // Only the CardResult leaves this function; the outcome's other fields are dropped.
    return runCardFlow(host, hmdCardTexts(), steps).result;
}

} // namespace

const CardFlowTexts& hmdCardTexts()
{
    // A static initialised once from the lambda, on the first call.
    static const CardFlowTexts texts = [] {
        CardFlowTexts t;
        t.caption = QStringLiteral("提示");
        t.results = {QStringLiteral("黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"),
                     QStringLiteral("计算机COM口未能打开！"), QStringLiteral("没有检测到IC卡！"),
                     QStringLiteral("IC卡密码校验错误！"), QStringLiteral("数据写入失败！")};
        return t;
    }();
    return texts;
}

bool BlacklistFitsCard(CardFlowHost& host, BlacklistCard kind, qsizetype count)
{
    Tiniinfo settings;
    SectorRange sectors{};
    // The lambda reads and checks the settings; refusedByDatabase returns true, after its message,
    // when the database stops that reading.
    if (refusedByDatabase(host, hmdCardTexts().caption, [&] {
            GetIniInfo(settings);
            sectors = CheckCardSettings(settings).link.sectors;
        }))
        return false;
    // Numbers past what the range carries would be stored as cancelled but never reach the
    // controllers: those people could still ride.
    if (count <= BlacklistCardCapacity(kind, sectors))
        return true;
    host.spsm1().MessageDlg(QStringLiteral("黑名单数量超出上限!"), QStringLiteral("提示"),
                            MsgType::Information, mbOK);
    return false;
}

int MakeHmdCard(CardFlowHost& host, const HmdElevator* elevator, const std::vector<CardListRow>& blacklist,
                const std::function<void()>& written)
{
    if (refuseWithoutElevator(host, elevator))
        return -1;
    return runHmdFlow(
        host, *elevator, blacklist,
        [&] { StoreElevatorBlacklist(elevator->controlName, blacklist, host.operationView()); }, written);
}

int MakeHmdCardRestore(CardFlowHost& host, const HmdElevator* elevator, const std::vector<CardListRow>& blacklist,
                       const std::vector<CardListRow>& validOwners, const std::function<void()>& written)
{
    if (refuseWithoutElevator(host, elevator))
        return -1;
    // On success the shortened list goes to the card, but the stored change is to make validOwners
    // valid again.
    return runHmdFlow(host, *elevator, blacklist, [&] { StoreValidOwners(validOwners); }, written);
}
