// Blacklist card images and the owner blacklist card's read-back.
#include "HmdCardImage.h"

#include "CardField.h"
#include "CardHeader.h"
#include "CardLayout.h"
#include "HexConvert.h"
#include "OperationView.h"

#include <algorithm>

namespace {

constexpr int NumberBlocks = 11;
constexpr int NumbersPerBlock = 8;
static_assert(NumberBlocks * NumbersPerBlock == HmdCardCapacity);
// Both writers put three image texts on the card per sector of the range: the sector's three data
// blocks, or one 48-byte CPU record.
constexpr int TextsPerSector = 3;
// Where the header text stands; the number blocks follow it. The CPU image leaves its first
// record empty.
constexpr int BlockHeaderText = 0;
constexpr int CpuHeaderText = TextsPerSector;
// The empty place on the card: a number the card cannot carry.
constexpr qint64 EmptyPlace = 0xFFFF;
constexpr int HeaderTextLength = 33;                                // the writer drops the 33rd digit
constexpr int NumberTextLength = NumberBlocks * BlockDigits + 1;   // 353, likewise

// The header text: community number, card number and type, for type 06 the elevator number,
// then F up to 33 digits.
QString headerText(const Tiniinfo& settings, int cardNo, CardType type, const QString* controlNo,
                   const QString& elevatorName = {})
{
    CardFieldValue(settings.xiaoquno, 2, QStringLiteral("小区编号"));
    QString text = CardHeader(settings.xiaoquno, QString::number(cardNo), type);
    // The same controller byte as the elevator's own cards carry; a negative number or one whose
    // low byte is FF would name no elevator.
    if (controlNo)
        text += ByteToHex(CardControllerByte(*controlNo, elevatorName));
    return text.leftJustified(HeaderTextLength, u'F');
}

int headerTextOf(BlacklistCard kind) { return kind == BlacklistCard::StaffCpu ? CpuHeaderText : BlockHeaderText; }

// Four digits of one card number; a number the card field cannot hold is refused, not wrapped,
// and so is 65535: its FF FF reads as an empty place, the controllers would never see it. Every
// refusal names the one range a blacklist card takes.
QString numberDigits(const QString& cardNo)
{
    CardFieldValueUpTo(cardNo, EmptyPlace - 1, QStringLiteral("卡号"));
    return IntStrToHex(cardNo, 4);
}

// Texts of blocks 1-11 from the first 88 numbers: F-filled to the end of the last block, or all
// empty when there are no numbers.
void fillNumbers(const QStringList& cardNos, TCinfo& image, int firstText)
{
    QString numbers;
    for (const QString& cardNo : cardNos)
        numbers += numberDigits(cardNo); // every number is checked, also those past the 88th
    if (!numbers.isEmpty() && numbers.size() < NumberTextLength)
        numbers = numbers.leftJustified(NumberTextLength, u'F');
    for (int k = 1; k <= NumberBlocks; ++k)
        image.cinfo[size_t(firstText + k - 1)] = numbers.mid((k - 1) * BlockDigits, BlockDigits);
}

} // namespace

int BlacklistCardCapacity(BlacklistCard kind, const SectorRange& sectors)
{
    const int written = TextsPerSector * sectors.count;
    const int header = headerTextOf(kind);
    if (written <= header)
        return -1;
    return std::min(NumberBlocks, written - header - 1) * NumbersPerBlock;
}

void MakeHmdCardData(const Tiniinfo& settings, const QString& controlNo, const QString& elevatorName,
                     const QStringList& cardNos, TCinfo& image)
{
    const QString header = headerText(settings, CardNumbers::HmdCard, ctHmd, &controlNo, elevatorName);
    const int at = headerTextOf(BlacklistCard::Owner);
    fillNumbers(cardNos, image, at + 1);
    image.cinfo[size_t(at)] = header;
}

void MakeWyHmdCardData(const Tiniinfo& settings, const QStringList& cardNos, TCinfo& image)
{
    const QString header = headerText(settings, CardNumbers::WyHmdCard, ctWyHmd, nullptr);
    const int at = headerTextOf(BlacklistCard::Staff);
    fillNumbers(cardNos, image, at + 1);
    image.cinfo[size_t(at)] = header;
}

void MakeWyHmdCardDataEx(const Tiniinfo& settings, const QStringList& cardNos, TCinfo& image)
{
    const QString header = headerText(settings, CardNumbers::WyHmdCard, ctWyHmd, nullptr);
    const int at = headerTextOf(BlacklistCard::StaffCpu);
    fillNumbers(cardNos, image, at + 1);
    image.cinfo[size_t(at)] = header;
}

void ShowHmdCard(const TCinfo& card, OperationView& view)
{
    view.appendMemo(QStringLiteral("读取的IC卡为：黑名单卡"));
    for (int k = 1; k <= NumberBlocks; ++k) {
        const QString& block = card.cinfo[size_t(k)];
        if (block.size() < BlockDigits)
            continue; // a block that was not read shows nothing
        QString line = QStringLiteral("注销卡号: ");
        for (int g = 0; g < NumbersPerBlock; ++g) {
            const QString group = block.mid(g * 4, 4);
            if (group.compare(u"FFFF", Qt::CaseInsensitive) != 0)
                line += u' ' + HexToDecStr(group);
        }
        view.appendMemo(line);
    }
}
