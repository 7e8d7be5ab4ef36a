// Numbers that go into a card field of a fixed number of bytes. A value that does not fit is
// refused, never wrapped: card number 70000 written modulo 65536 would be another owner's 4464.
#pragma once

#include <QString>
#include <QtGlobal>

// The value of a decimal text for a field of bytes bytes (1 to 4): 0 .. 256^bytes - 1. Raises
// ConvertError naming the field (name), the text and the range otherwise (also for a text that
// is not a decimal number).
qint64 CardFieldValue(const QString& text, int bytes, const QString& name);

// The same for a field whose top values are taken (a mark on the card): 0 .. maximum, and the
// message names that range.
qint64 CardFieldValueUpTo(const QString& text, qint64 maximum, const QString& name);

// The same value as 2 x bytes upper-case hexadecimal digits, high byte first.
QString CardFieldHex(const QString& text, int bytes, const QString& name);

// Raises ConvertError as CardFieldValue does when a computed value does not fit bytes bytes.
void CheckCardField(qint64 value, int bytes, const QString& name);

// The card byte of an elevator's controller number (ControlNo). A number above 255 keeps its low
// byte, as the elevator-number cards and owner cards in use carry it. Refused with ConvertError
// naming the elevator: a text that is not a whole number, a negative number, and a number whose
// low byte is FF, which owner cards read as a free slot.
int CardControllerByte(const QString& text, const QString& elevatorName);

// The storage address of a card in one elevator as the table 用户发卡 keeps it: exactly four
// hexadecimal digits, the card's two address bytes, low byte first. Returns them in upper case,
// as the builder writes them (the card bytes are the same in either case). Raises ConvertError
// naming the elevator and the text otherwise: in block 13 a longer or shorter text would shift
// or garble every slot after it, and a character that is not a digit would become 00.
QString CardStorageAddress(const QString& text, const QString& elevatorName);
