// A stored text as a message quotes it, so the operator sees every character it holds.
#pragma once

#include <QByteArrayView>
#include <QString>

// text with every character that shows nothing written as an escape: a line break as \n, a
// carriage return as \r, a tab as \t, another control character below U+0080 as \xHH, a control
// character from U+0080 to U+009F, an invisible format or separator character (a zero-width
// space, U+2028) and a lone surrogate as \uHHHH. A backslash is doubled, so an escape cannot be
// mistaken for the same characters stored as text.
QString escapedText(const QString& text);

// True when bytes are UTF-8 throughout: no stray byte, no overlong form, no surrogate.
bool isUtf8(QByteArrayView bytes);

// Stored bytes as escapedText shows their text, each byte that is not part of a UTF-8 character
// written as \xHH: E5 BC A0 FF reads 张\xFF. A control character has its \u escape from U+0080
// up, so no character reads as a stray byte.
QString escapedBytes(QByteArrayView bytes);
