// The card read action and the decoder table.
#include "CardDecoders.h"

#include "CardIO.h"
#include "ClearCard.h"
#include "CardLayout.h"
#include "DevNoCard.h"
#include "FloorControlCards.h"
#include "HmdCardImage.h"
#include "UserCardReadBack.h"
#include "WyCardImage.h"

#include <array>

CardDecoder memoDecoder(void (*decoder)(const TCinfo&, OperationView&))
{
    return [decoder](const TCinfo& card, CardDecoderHost& host) { decoder(card, host.operationView()); };
}

const std::map<int, CardDecoder>& cardDecoders()
{
    static const std::map<int, CardDecoder> table = {
        {ctDevNo, memoDecoder(&ShowDevNoCard)},
        {ctUser, &ShowUserCard},
        {ctImmediate, memoDecoder(&ShowImmediateCard)},
        {ctTimed, memoDecoder(&ShowTimedCard)},
        {ctHmd, memoDecoder(&ShowHmdCard)},
        {ctClear, memoDecoder(&ShowClearCard)},
        {ctWy, [](const TCinfo& card, CardDecoderHost& host) { ShowWyCard(card, host.operationView(), host.wyCardEditor()); }},
    };
    return table;
}

QString readResultLine(int cardResult)
{
    static const std::array<const char*, 5> lines = {
        "读卡信息成功！", "警告：串口号有误,请检查！", "提示：未检测到IC卡！", "提示：IC卡密码校验错误！",
        "错误：读取IC信息失败！",
    };
    if (cardResult < 0 || cardResult >= int(lines.size()))
        return {};
    return QString::fromUtf8(lines[size_t(cardResult)]);
}

namespace {

// The type byte of block 0 as read, or -1 when that text holds no two hexadecimal digits there.
int cardTypeOf(const TCinfo& card)
{
    bool ok = false;
    const QString digits = card.cinfo[0].mid(2 * CardHeaderLayout::TypeByte, 2);
    const int type = digits.size() == 2 ? digits.toInt(&ok, 16) : -1;
    return ok ? type : -1;
}

// Closes one reading in the memo however the decoder ended.
class ReadingEnd {
public:
    explicit ReadingEnd(OperationView& view) : m_view(view) {}
    ~ReadingEnd()
    {
        m_view.appendMemo(QStringLiteral("\r\n"));
        m_view.setProgress(0);
    }
    ReadingEnd(const ReadingEnd&) = delete;
    ReadingEnd& operator=(const ReadingEnd&) = delete;

private:
    OperationView& m_view;
};

} // namespace

void ReadAndShowCard(CardDecoderHost& host)
{
    OperationView& view = host.operationView();
    Tiniinfo settings;
    GetIniInfo(settings);
    TCinfo image;
    ReadICCard(settings, image, view);
    LastCardInfo = image;
    view.appendMemo(readResultLine(image.cerror));

    const ReadingEnd end(view);
    // A partial image is never decoded: an owner card's missing storage blocks would be taken for
    // the card's own when it is rewritten.
    if (image.cerror != crOk)
        return;
    const auto& table = cardDecoders();
    const auto decoder = table.find(cardTypeOf(image));
    if (decoder != table.end())
        decoder->second(image, host);
}
