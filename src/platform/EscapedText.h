// A stored text as a message quotes it, so the operator sees every character it holds.
#pragma once

#include <QString>

// text with every character that shows nothing written as an escape: a line break as \n, a
// carriage return as \r, a tab as \t, another control character as \xHH, an invisible format or
// separator character (a zero-width space, U+2028) and a lone surrogate as \uHHHH. A backslash is
// doubled, so an escape cannot be mistaken for the same characters stored as text.
QString escapedText(const QString& text);
