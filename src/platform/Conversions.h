// Strict text-to-number conversions: every failure raises ConvertError.
#pragma once

#include <QString>
#include <stdexcept>

class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const QString& message);
};

// Decimal integer with an optional sign; no blanks, no other characters.
// Raises ConvertError("'<text>' is not a valid integer value") otherwise.
int strToInt(const QString& text);

// Like strToInt, but gives fallback instead of raising.
int strToIntDef(const QString& text, int fallback);

// True and the value in out when text is a strict decimal integer.
bool tryStrToInt(const QString& text, int& out);
