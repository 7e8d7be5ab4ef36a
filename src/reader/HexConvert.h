// The small conversions between decimal texts, hexadecimal texts, bit texts, bytes and integers
// that the card builders, writers and decoders share. They look alike but differ on purpose in
// how they treat letter case, stray characters, empty texts and widths.
#pragma once

#include <QString>

// Bit text of a hexadecimal text, 4 characters per digit, least significant bit of the whole
// number first ("01" -> "10000000", "0102" -> "0100000010000000"). Empty gives empty.
// Raises ConvertError on a character that is not a hexadecimal digit.
QString HexToBitStr(const QString& hex);

// Integer of a bit text whose first character is bit 0; every character but "1" counts 0.
// Characters beyond the 32nd do not change the result. Never fails.
int BitStrToInt(const QString& bits);

// Integer 0-255 of a two-digit hexadecimal text (either case); a character that is not a digit
// counts 0, a one-character text counts as that digit followed by 0. Never fails.
int HexByteToInt(const QString& text);

// Two upper-case hexadecimal digits of the low 8 bits of value.
QString ByteToHex(int value);

// Upper-case hexadecimal text of a decimal text: width 2 writes the low 8 bits, width 4 the low
// 16 bits; any other width gives the decimal text back unchanged. Raises ConvertError when the
// text is not an optionally signed decimal number (for every width).
QString IntStrToHex(const QString& decimal, int width);

// Integer of a hexadecimal text; characters that are not hexadecimal digits are skipped
// entirely ("1 F" gives 31). Keeps the low 32 bits. Never fails.
int HexStrToInt(const QString& text);

// Integer of a hexadecimal text read from the last character; a character that is not a digit
// adds nothing but still takes its position ("1G" gives 16). Keeps the low 32 bits. Never fails.
int HexToInt(const QString& text);

// Decimal text of a hexadecimal text (up to 8 digits, read as a signed 32-bit number); empty
// gives "0". Raises ConvertError on any other text.
QString HexToDecStr(const QString& hex);
