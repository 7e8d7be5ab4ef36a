#include "EscapedText.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The characters with an escape of their own; a backslash is doubled.
const std::pair<char16_t, const char*> Named[] = {
    {u'\\', "\\\\"}, {u'\n', "\\n"}, {u'\r', "\\r"}, {u'\t', "\\t"}};

QString hex(char16_t unit, int digits)
{
    return QStringLiteral("%1").arg(uint(unit), digits, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString escapedText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        const auto named =
            std::find_if(std::begin(Named), std::end(Named), [u](const auto& n) { return n.first == u; });
        if (named != std::end(Named)) {
            out += QLatin1String(named->second);
            continue;
        }
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control)
            out += QStringLiteral("\\x") + hex(u, 2);
        else if (c.isSurrogate() || category == QChar::Other_Format || category == QChar::Separator_Line ||
                 category == QChar::Separator_Paragraph)
            out += QStringLiteral("\\u") + hex(u, 4);
        else
            out += c;
    }
    return out;
}
