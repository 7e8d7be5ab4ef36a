// The settings check every card operation begins with.
#include "CardSettings.h"

#include "CardField.h"

CardSettings CheckCardSettings(const Tiniinfo& info)
{
    CardSettings s;
    s.link = CheckCardLinkSettings(info);
    s.check = CardCheckConstants::load();
    s.community = int(CardFieldValue(info.xiaoquno, 2, QStringLiteral("小区编号")));
    return s;
}
