// The elevator-number card image and its read-back.
#include "DevNoCard.h"

#include "CardField.h"
#include "CardHeader.h"
#include "CardIO.h"
#include "Conversions.h"
#include "DeviceInfo.h"
#include "HexConvert.h"
#include "OperationView.h"
#include "RegionalFormat.h"
#include "SerialUnit.h"

namespace {

// Block 0 byte positions after the header.
constexpr int ControllerByte = 5;
constexpr int FirstTimeByte = 6; // four response times, seconds

QString byteOf(const QString& decimal) { return IntStrToHex(decimal, 2); }

// Bytes 10 to 15: two-digit year, month, day, weekday (0 Sunday), hour, minute; all FF unset.
QString clockBytes(const DevNoClock& clock)
{
    if (!clock.set)
        return QString(12, u'F');
    const QDate date = RegionalFormat::strToDate(clock.date);
    const auto time = RegionalFormat::parseLongTime(clock.time);
    if (!time)
        throw ConvertError(QStringLiteral("'%1' is not a valid time").arg(clock.time));
    const QString year = QString::number(date.year()).mid(2, 2);
    return byteOf(year) + byteOf(QString::number(date.month())) + byteOf(QString::number(date.day())) +
           byteOf(QString::number(date.dayOfWeek() % 7)) + byteOf(QString::number(time->hour())) +
           byteOf(QString::number(time->minute()));
}

QString byteValue(const QString& text, int byte) { return HexToDecStr(text.mid(2 * byte, 2)); }

// One stored value of the elevator as its card byte: 0 to 255, refused (naming the elevator and
// the field) otherwise, never wrapped.
QString elevatorByte(const TDeviceinfo& device, const QString& value, const char* field)
{
    return CardFieldHex(value, 1,
                        QStringLiteral("电梯“%1”的%2").arg(device.ConName, QString::fromUtf8(field)));
}

} // namespace

void MakeDevNoCardData(const Tiniinfo& settings, TDeviceinfo& device, TCinfo& image, const DevNoClock& clock)
{
    device.ConDate.clear();
    device.ConTime.clear();
    // Everything is converted before the image changes, so a bad value leaves it untouched.
    // The controller number alone keeps its low byte above 255; every other value must fit its byte.
    const QString block0 = CardHeader(settings.xiaoquno, QString::number(CardNumbers::DevNoCard), ctDevNo) +
                           ByteToHex(CardControllerByte(device.conno, device.ConName)) +
                           elevatorByte(device, device.Con_sxtime, "授权楼层开放时间") +
                           elevatorByte(device, device.Con_dxtime, "自动选层按下时间") +
                           elevatorByte(device, device.Con_kzqtime, "主继电器导通时间") +
                           elevatorByte(device, device.Con_fkldtime, "访客联动等待时间") + clockBytes(clock);
    const QString block1 = elevatorByte(device, device.dixia, "地下楼层") +
                           elevatorByte(device, device.ding, "顶层楼层") +
                           elevatorByte(device, device.gg, "公共楼层") + QString(26, u'F');
    image.cinfo[0] = block0;
    image.cinfo[1] = block1;
    for (int k = 2; k <= 11; ++k)
        image.cinfo[size_t(k)] = QString(BlockDigits, u'F');
}

void ShowDevNoCard(const TCinfo& card, OperationView& view)
{
    const QString& text = card.cinfo[0];
    view.appendMemo(QStringLiteral("读取的IC卡为：电梯编号卡"));
    view.appendMemo(QStringLiteral("电梯编号：") + byteValue(text, ControllerByte));
    const char* const times[] = {"授权楼层开放时间：", "自动选层按下时间：", "主继电器导通时间：", "访客联动等待时间："};
    for (int k = 0; k < 4; ++k)
        view.appendMemo(QString::fromUtf8(times[k]) + byteValue(text, FirstTimeByte + k) + QStringLiteral("秒"));
}

const CardFlowTexts& devNoCardTexts()
{
    static const CardFlowTexts texts = {
        QStringLiteral("制卡提示"),
        {QStringLiteral("电梯编号卡制作成功!"), QStringLiteral("未检测到读写器!"), QStringLiteral("未检测到有效IC卡!"),
         QStringLiteral("IC卡密码校验错误!"), QStringLiteral("卡信息写入失败!")},
        {},
    };
    return texts;
}

CardFlowOutcome MakeDevNoCard(CardFlowHost& host, const std::function<TDeviceinfo()>& device, const DevNoClock& clock)
{
    CardFlowSteps steps;
    steps.buildAndWrite = [&](const Tiniinfo& settings) {
        OperationView& view = host.operationView();
        view.setProgress(10);
        DevInfo = device();
        view.setProgress(20);
        DevInfo.ConDate = clock.date;
        DevInfo.ConTime = clock.time;
        TCinfo image;
        MakeDevNoCardData(settings, DevInfo, image, clock);
        view.setProgress(30);
        view.setProgress(40);
        const int result = WriteICCard(settings, image, view);
        SleepMs(100); // lets the reader settle before the box
        return result;
    };
    return runCardFlow(host, devNoCardTexts(), steps);
}
