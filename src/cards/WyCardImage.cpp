// Property-staff card image builders and read-back.
#include "WyCardImage.h"

#include "CardField.h"
#include "CardHeader.h"
#include "Conversions.h"
#include "HexConvert.h"
#include "OperationView.h"
#include "RegionalFormat.h"

#include <algorithm>

namespace {

// A whole block of FF text: two hex digits for each of the BlockBytes bytes.
const QString AllFf = QStringLiteral("FF").repeated(BlockBytes);

QString headerBlock(const Tiniinfo& settings, const Twycardinfo& card)
{
    // Called for the check alone: a value outside 0..65535 raises ConvertError naming the field,
    // and the converted value is not kept.
    CardFieldValue(settings.xiaoquno, 2, QStringLiteral("小区编号"));
    CardFieldValue(card.CardNo, 2, QStringLiteral("卡号"));
    const QString header = CardHeader(settings.xiaoquno, card.CardNo, ctWy);
    return header + AllFf.left(BlockDigits - header.size());
}

// Refuses a sector range too short for what the card must carry: written anyway, the card would
// lack its header, or its valid-until date while the database holds one.
void checkRange(const Tiniinfo& settings, const Twycardinfo& card, bool cpu)
{
    const SectorRange range = CheckSectorRange(settings.sSec, settings.eSec);
    const bool withDate = !card.youxiaoqi.isEmpty();
    const int needed = WyCardSectorsNeeded(cpu, withDate);
    if (range.count >= needed)
        return;
    // Picks the message: on a Mifare card with a date, one sector carries the header (text 0 needs
    // 1 sector) but not the date (text 3 needs 2), so the message names the date.
    const bool headerFits = range.count >= WyCardSectorsNeeded(cpu, false);
    throw ConvertError(
        QStringLiteral("扇区设置（开始扇区“%1”，截止扇区“%2”）只有%3个扇区，写不下%4：须至少%5个扇区")
            .arg(settings.sSec, settings.eSec)
            .arg(range.count)
            .arg(headerFits ? QStringLiteral("物业卡的截止日期")
                 : cpu      ? QStringLiteral("CPU物业卡")
                            : QStringLiteral("物业卡"))
            .arg(needed));
}

void build(const Tiniinfo& settings, const Twycardinfo& card, TCinfo& image, const CardCheckConstants& check,
           bool cpu)
{
    // Every conversion and check first: a bad value leaves the image untouched.
    const QString header = headerBlock(settings, card);
    const QString date = WyCardDateBlock(card.youxiaoqi, check);
    checkRange(settings, card, cpu);
    const int headerAt = cpu ? WyCard::CpuHeaderBlock : WyCard::HeaderBlock;
    const int dateAt = cpu ? WyCard::CpuDateBlock : WyCard::DateBlock;
    // Texts 0..11 all become FF, then the header and the date overwrite their two places: texts 0
    // and 3 for Mifare, 3 and 6 for a CPU card.
    for (int k = 0; k < WyCard::FilledBlocks; ++k)
        image.cinfo[size_t(k)] = AllFf;
    image.cinfo[size_t(headerAt)] = header;
    image.cinfo[size_t(dateAt)] = date;
}

} // namespace

int WyCardSectorsNeeded(bool cpu, bool withDate)
{
    const int header = cpu ? WyCard::CpuHeaderBlock : WyCard::HeaderBlock;
    const int date = cpu ? WyCard::CpuDateBlock : WyCard::DateBlock;
    // Example: a CPU card with a date must carry text 6, so it needs 6 / 3 + 1 = 3 sectors;
    // without a date it must carry text 3 and needs 2.
    return WyCard::sectorsToCarry(withDate ? std::max(header, date) : header);
}

QString WyCardDateBlock(const QString& date, const CardCheckConstants& check)
{
    // Without a date all three bytes stay CardFill::NoLimit, and the check pair is computed over
    // them as well.
    std::uint8_t d = CardFill::NoLimit, m = CardFill::NoLimit, y = CardFill::NoLimit;
    if (!date.isEmpty()) {
        const QDate valid = RegionalFormat::strToDate(date);
        d = std::uint8_t(valid.day());
        m = std::uint8_t(valid.month());
        y = std::uint8_t(valid.year() % 100); // the four-digit year's last two digits: 2030 gives 1E
    }
    const auto [check1, check2] = CardDateCheck(d, m, y, check);
    // Three bytes, eleven FF bytes, then the check pair at bytes 14 and 15
    // (WyCard::DateCheckByte1/2): 32 digits in all.
    return ByteToHex(d) + ByteToHex(m) + ByteToHex(y) + AllFf.left(2 * 11) + ByteToHex(check1) + ByteToHex(check2);
}

void MakeWyCardData(const Tiniinfo& settings, const Twycardinfo& card, TCinfo& image, const CardCheckConstants& check)
{
    build(settings, card, image, check, false);
}

void MakeWyCardDataEx(const Tiniinfo& settings, const Twycardinfo& card, TCinfo& image,
                      const CardCheckConstants& check)
{
    build(settings, card, image, check, true);
}

void ShowWyCard(const TCinfo& card, OperationView& view, WyCardEditHost& host)
{
    const QString& header = card.cinfo[WyCard::HeaderBlock];
    constexpr int NumberDigit = 2 * CardHeaderLayout::CardNoByte;
    if (header.size() < NumberDigit + 4)
        return; // the block was not read
    // The number is the four hex digits at the card-number byte, read as decimal: FDE9 gives
    // 65001.
    const QString number = HexToDecStr(header.mid(NumberDigit, 4));
    view.appendMemo(QStringLiteral("读取的IC卡为：物业卡"));
    view.appendMemo(QStringLiteral("IC卡编号为：") + number);
    // Set before the dialog is shown, because the modify dialog edits EditWyCardNo.
    EditWyCardNo = number;
    // A number that no row holds gives -1, and the host names it in a box instead of showing the
    // dialog.
    host.showModifyWyCard(FindWyCardRow(number));
    host.reloadWyCardList();
}
