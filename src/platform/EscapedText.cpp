/*
 * Makes invisible characters in stored text or bytes visible. escapedText rewrites UTF-16 units
 * one at a time. utf8Length checks a single UTF-8 sequence, and both isUtf8 and escapedBytes step
 * through bytes with it. escapedBytes hands each valid run to escapedText, so its output follows
 * the same escape rules, adding \xHH only for bytes that start no character.
 */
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

// The length of the UTF-8 character at the start of bytes, or 0 when its first byte starts none.
qsizetype utf8Length(QByteArrayView bytes)
{
    // A read past the end gives 0, which fails every tail check. A sequence cut short therefore
    // returns 0 instead of reading beyond the view.
    const auto at = [&](qsizetype i) { return i < bytes.size() ? quint8(bytes[i]) : 0u; };
    const auto tail = [&](qsizetype i, unsigned low = 0x80, unsigned high = 0xBF) {
        return at(i) >= low && at(i) <= high;
    };
    const unsigned lead = at(0);
    if (lead < 0x80)
        return 1;
    // Leads C0 and C1 could only encode overlong two-byte forms of ASCII, so two-byte leads start
    // at C2.
    if (lead >= 0xC2 && lead <= 0xDF)
        return tail(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // No overlong form (E0 below A0), no surrogate (ED from A0).
        const bool second = lead == 0xE0 ? tail(1, 0xA0) : lead == 0xED ? tail(1, 0x80, 0x9F) : tail(1);
        return second && tail(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // Nothing overlong (F0 below 90), nothing past U+10FFFF (F4 from 90).
        const bool second = lead == 0xF0 ? tail(1, 0x90) : lead == 0xF4 ? tail(1, 0x80, 0x8F) : tail(1);
        return second && tail(2) && tail(3) ? 4 : 0;
    }
    // Continuation bytes 80–BF and leads C0, C1 and F5–FF start no character.
    return 0;
}

} // namespace

bool isUtf8(QByteArrayView bytes)
{
    for (qsizetype pos = 0; pos < bytes.size();) {
        const qsizetype length = utf8Length(bytes.sliced(pos));
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

QString escapedBytes(QByteArrayView bytes)
{
    QString out;
    // For E5 BC A0 FF the loop steps pos from 0 to 3. FF then gives length 0, so flush(3) escapes
    // 张 and \xFF is appended. run and pos become 4, and the final flush adds nothing.
    qsizetype run = 0; // where the UTF-8 run before pos starts
    const auto flush = [&](qsizetype end) {
        out += escapedText(QString::fromUtf8(bytes.sliced(run, end - run)));
    };
    for (qsizetype pos = 0; pos < bytes.size();) {
        const qsizetype length = utf8Length(bytes.sliced(pos));
        if (length > 0) {
            pos += length;
            continue;
        }
        flush(pos);
        out += QStringLiteral("\\x") + hex(quint8(bytes[pos]), 2);
        run = ++pos;
    }
    flush(bytes.size());
    return out;
}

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
        if (category == QChar::Other_Control && u < 0x80)
            out += QStringLiteral("\\x") + hex(u, 2);
        else if (category == QChar::Other_Control)
            out += QStringLiteral("\\u") + hex(u, 4);
        else if (c.isSurrogate() || category == QChar::Other_Format || category == QChar::Separator_Line ||
                 category == QChar::Separator_Paragraph)
            out += QStringLiteral("\\u") + hex(u, 4);
        else
            out += c;
    }
    return out;
}
