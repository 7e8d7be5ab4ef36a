// Owner card image builder.
#include "UserCardImage.h"

#include "CardField.h"
#include "CardHeader.h"
#include "CardSettings.h"
#include "Conversions.h"
#include "DataModule.h"
#include "HexConvert.h"
#include "OperationView.h"
#include "ReaderCommands.h"
#include "RegionalFormat.h"
#include "SerialUnit.h"

namespace {

const QString Ff = QStringLiteral("FF");
const QString ColElevator = QStringLiteral("控制器号");
const QString ColCardId = QStringLiteral("卡ID");
const QString ColAddress = QStringLiteral("存储地址");

QString fill(const QString& pair, int bytes) { return pair.repeated(bytes); }

QString hexByte(int value) { return ByteToHex(value); }

QTime timeOf(const QString& text)
{
    if (auto t = RegionalFormat::parseLongTime(text))
        return *t;
    throw ConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
}

// The controller digits of one slot, from its elevator's row.
std::optional<QString> controllerDigits(const QString& elevatorName)
{
    if (elevatorName.isEmpty())
        return std::nullopt;
    const auto row = DM4->devADO.findFirst({{QStringLiteral("ControlName"), elevatorName}});
    if (!row)
        return std::nullopt;
    const QString number = row->value(u"ControlNo");
    if (number.isEmpty())
        return std::nullopt;
    return hexByte(CardControllerByte(number, elevatorName));
}

// The expiry date bytes (day, month, two-digit year) or FB FB FB.
std::array<std::uint8_t, 3> dateBytes(const Tuserinfo& info)
{
    if (info.sftype.mid(1, 1) != u"1")
        return {CardFill::NoLimit, CardFill::NoLimit, CardFill::NoLimit};
    const QDate date = RegionalFormat::strToDate(info.Edate);
    // The year's last two decimal digits as a number: 2025 gives 25 (hexadecimal 19).
    return {std::uint8_t(date.day()), std::uint8_t(date.month()), std::uint8_t(date.year() % 100)};
}

QString pinDigits(const QString& pin)
{
    if (pin.isEmpty())
        return fill(Ff, OwnerCard::PinDigits);
    QString digits;
    for (int i = 0; i < OwnerCard::PinDigits; ++i) {
        if (i >= pin.size() || pin[i] < u'0' || pin[i] > u'9')
            throw ConvertError(QStringLiteral("'%1' is not a valid ride password").arg(pin));
        digits += IntStrToHex(QString(pin[i]), 2);
    }
    return digits;
}

// Every stored address in the elevators that get one on this card. Which row is the card's own is
// known only once the reader has given its serial number, so all of them are checked here, before
// the port opens: a row written elsewhere that no card could carry stops the card, never reaches
// block 13.
void checkStoredAddresses(const Tuserinfo& info, const SlotControllers& controllers)
{
    QStringList checked;
    for (int i = 0; i < OwnerCard::Slots; ++i) {
        const QString& name = info.Ucname[size_t(i)];
        if (!controllers[size_t(i)] || checked.contains(name))
            continue;
        checked << name;
        DM4->ICcardADO.forEachRaw({{ColElevator, name}}, {ColAddress}, [&](const QByteArrayView* cells, int) {
            CardStorageAddress(QString::fromUtf8(cells[0]), name);
        });
    }
}

} // namespace

SlotControllers BuildUserCardTexts(const Tiniinfo& settings, const Tuserinfo& info, TCinfo& image,
                                   const CardCheckConstants& check)
{
    const QString header = CardHeader(settings.xiaoquno, info.CardNo, ctUser);

    SlotControllers controllers;
    for (int i = 0; i < OwnerCard::Slots; ++i)
        controllers[size_t(i)] = controllerDigits(info.Ucname[size_t(i)]);
    checkStoredAddresses(info, controllers);

    // Use count, high byte first, with its check byte in block 0.
    QString countDigits = fill(hexByte(CardFill::NoLimit), 2);
    QString countCheck;
    if (info.sftype.left(1) == u"1") {
        countDigits = CardFieldHex(info.cishu, 2, QStringLiteral("有效次数"));
        const auto high = std::uint8_t(HexByteToInt(countDigits.left(2)));
        const auto low = std::uint8_t(HexByteToInt(countDigits.mid(2, 2)));
        countCheck = hexByte(CountCheckByte(high, low, check));
    }

    QString text0 = header;
    for (const auto& c : controllers)
        text0 += c.value_or(Ff);
    text0 += fill(Ff, 2) + countCheck; // without a count limit byte 15 is left to the writer (00)
    image.cinfo[OwnerCard::HeaderBlock] = text0;
    const QString countText = countDigits + fill(Ff, BlockBytes - 2);
    image.cinfo[OwnerCard::CountBlockA] = countText;
    image.cinfo[OwnerCard::CountBlockB] = countText;

    const auto date = dateBytes(info);
    const auto [check1, check2] = CardDateCheck(date[0], date[1], date[2], check);

    QString window = fill(QStringLiteral("00"), 5); // weekday mask and time window
    if (info.sdflag == u"1") {
        const QTime start = timeOf(info.Stime), end = timeOf(info.Etime);
        window = CardWeekMask(info.cweek) + hexByte(start.minute()) + hexByte(start.hour()) +
                 hexByte(end.minute()) + hexByte(end.hour());
    }

    image.cinfo[OwnerCard::LimitBlock] = hexByte(date[0]) + hexByte(date[1]) + hexByte(date[2]) + window +
                                         pinDigits(info.Userpass) + fill(Ff, 2) + hexByte(check1) +
                                         hexByte(check2);

    for (int i = 0; i < OwnerCard::Slots; ++i) {
        const QString& floors = info.Ufloor[size_t(i)];
        image.cinfo[OwnerCard::FirstSlotBlock + i] =
            (floors.isEmpty() ? fill(QStringLiteral("00"), FloorMaskBytes) : CardFloorMask(floors)) +
            fill(Ff, BlockBytes - FloorMaskBytes);
    }

    // Counter 00 00 and the bytes up to 9; the writer completes the rest.
    image.cinfo[OwnerCard::CounterBlock] = QStringLiteral("0000") + fill(Ff, 8);
    return controllers;
}

QString CardIdText(const CardSerial& serial)
{
    const quint32 value = (quint32(serial[0]) << 24) | (quint32(serial[1]) << 16) | (quint32(serial[2]) << 8) |
                          quint32(serial[3]);
    return QString::number(qint32(value));
}

QString StorageAddress(const QString& elevatorName, const QString& cardId)
{
    TableQuery& table = DM4->ICcardADO;
    if (const auto row = table.findFirst({{ColElevator, elevatorName}, {ColCardId, cardId}}))
        return CardStorageAddress(row->value(ColAddress), elevatorName);
    const int n = table.recordCount({{ColElevator, elevatorName}}) + 1;
    // Two bytes on the card: the 65536th card of an elevator would share the first one's address.
    CheckCardField(n, 2, QStringLiteral("电梯“%1”的存储地址").arg(elevatorName));
    const QString address = hexByte(n & 0xFF) + hexByte((n >> 8) & 0xFF); // low byte first
    Record row = table.newRecord();
    row.setValue(ColElevator, elevatorName);
    row.setValue(ColAddress, address);
    row.setValue(ColCardId, cardId);
    table.append(row);
    return address;
}

QString BuildStorageBlock(const Tuserinfo& info, const SlotControllers& controllers, const QString& cardId)
{
    QString text;
    DM4->transaction([&] {
        for (int i = 0; i < OwnerCard::Slots; ++i) {
            if (!controllers[size_t(i)])
                text += fill(Ff, 2);
            else
                text += StorageAddress(info.Ucname[size_t(i)], cardId);
        }
    });
    return text;
}

void CheckUserCardValues(const Tuserinfo& info)
{
    Tiniinfo settings;
    GetIniInfo(settings);
    const CardSettings checked = CheckCardSettings(settings);
    TCinfo scratch;
    BuildUserCardTexts(settings, info, scratch, checked.check);
}

int MakeUserCardData(const Tiniinfo& settings, const Tuserinfo& info, TCinfo& image, OperationView& view)
{
    // Every conversion happens here, before the port and before any 用户发卡 row: the settings
    // (sector range, port, keys, constants) and then the owner's values.
    const CardSettings checked = CheckCardSettings(settings);
    const SlotControllers controllers = BuildUserCardTexts(settings, info, image, checked.check);
    const int port = checked.link.port;

    view.setProgress(0);
    SleepMs(SerialSettleMs);
    CardSerial serial{};
    int result = crOk;
    {
        ComSession closeAfter;
        if (OpenCom(port) != ComOpened) {
            result = crPortError;
        } else if (RequestCard(serial) != 0) {
            serial = {};
            if (RequestCard(serial) != 0)
                result = crNoCard;
        }
    }
    // Without the serial number the card cannot get its storage addresses; it must not be
    // written with an empty address block.
    if (result != crOk)
        return result;
    image.cinfo[OwnerCard::StorageBlock] = BuildStorageBlock(info, controllers, CardIdText(serial));
    return crOk;
}
