// The five header bytes every card begins with, and the floor and weekday masks that several
// card layouts share. All results are upper-case hexadecimal texts as the card image holds them.
#pragma once

#include "CardLayout.h"

#include <QString>

// A number that must fit two card bytes: raises ConvertError when text is not a decimal number of
// 0 to 65535 (what names it in the message), so that it is refused, not wrapped.
void RequireTwoBytes(const QString& text, const char* what);

// Ten digits: community number (4, high byte first), card number (4, high byte first), type (2).
// Both numbers are written modulo 65536. Raises ConvertError when a number is not decimal text.
QString CardHeader(const QString& xiaoquno, const QString& cardNo, CardType type);

// Twenty digits: byte k holds floor positions 8k+1 .. 8k+8 (bit 0 first) taken from a
// FloorMaskText, whose groups of 8 stand highest item first. A short text leaves the missing
// positions clear; an owner's 64-character text always leaves bytes 8 and 9 at 00.
QString CardFloorMask(const QString& floorMaskText);

// Two digits: bit 0 Monday .. bit 6 Sunday from a WeekdayMaskText (Sunday first, Monday last).
QString CardWeekMask(const QString& weekdayMaskText);
