// Property-staff card image builders and read-back.
#include "WyCardImage.h"

#include "CardField.h"
#include "CardHeader.h"
#include "Conversions.h"
#include "HexConvert.h"
#include "OperationView.h"
#include "RegionalFormat.h"

namespace {

const QString AllFf = QStringLiteral("FF").repeated(BlockBytes);

QString headerBlock(const Tiniinfo& settings, const Twycardinfo& card)
{
    CardFieldValue(settings.xiaoquno, 2, QStringLiteral("小区编号"));
    CardFieldValue(card.CardNo, 2, QStringLiteral("卡号"));
    const QString header = CardHeader(settings.xiaoquno, card.CardNo, ctWy);
    return header + AllFf.left(BlockDigits - header.size());
}

void build(const Tiniinfo& settings, const Twycardinfo& card, TCinfo& image, const CardCheckConstants& check,
           int headerAt, int dateAt)
{
    // Every conversion first: a bad value leaves the image untouched.
    const QString header = headerBlock(settings, card);
    const QString date = WyCardDateBlock(card.youxiaoqi, check);
    for (int k = 0; k < WyCard::FilledBlocks; ++k)
        image.cinfo[size_t(k)] = AllFf;
    image.cinfo[size_t(headerAt)] = header;
    image.cinfo[size_t(dateAt)] = date;
}

} // namespace

QString WyCardDateBlock(const QString& date, const CardCheckConstants& check)
{
    std::uint8_t d = CardFill::NoLimit, m = CardFill::NoLimit, y = CardFill::NoLimit;
    if (!date.isEmpty()) {
        const QDate valid = RegionalFormat::strToDate(date);
        d = std::uint8_t(valid.day());
        m = std::uint8_t(valid.month());
        y = std::uint8_t(valid.year() % 100); // the four-digit year's last two digits: 2030 gives 1E
    }
    const auto [check1, check2] = CardDateCheck(d, m, y, check);
    return ByteToHex(d) + ByteToHex(m) + ByteToHex(y) + AllFf.left(2 * 11) + ByteToHex(check1) + ByteToHex(check2);
}

void MakeWyCardData(const Tiniinfo& settings, const Twycardinfo& card, TCinfo& image, const CardCheckConstants& check)
{
    build(settings, card, image, check, WyCard::HeaderBlock, WyCard::DateBlock);
}

void MakeWyCardDataEx(const Tiniinfo& settings, const Twycardinfo& card, TCinfo& image,
                      const CardCheckConstants& check)
{
    build(settings, card, image, check, WyCard::CpuHeaderBlock, WyCard::CpuDateBlock);
}

void ShowWyCard(const TCinfo& card, OperationView& view, WyCardEditHost& host)
{
    const QString& header = card.cinfo[WyCard::HeaderBlock];
    constexpr int NumberDigit = 2 * CardHeaderLayout::CardNoByte;
    if (header.size() < NumberDigit + 4)
        return; // the block was not read
    const QString number = HexToDecStr(header.mid(NumberDigit, 4));
    view.appendMemo(QStringLiteral("读取的IC卡为：物业卡"));
    view.appendMemo(QStringLiteral("IC卡编号为：") + number);
    EditWyCardNo = number;
    host.showModifyWyCard();
    host.reloadWyCardList();
}
