// The five header bytes every card begins with, and the floor and weekday masks that several
// card layouts share. All results are upper-case hexadecimal texts as the card image holds them.
#pragma once

#include "CardLayout.h"

#include <QString>


// Ten digits: community number (4, high byte first), card number (4, high byte first), type (2).
// Raises ConvertError when a number is not decimal text or does not fit its two bytes (0-65535):
// a number is refused, never written modulo 65536 as another card's number.
QString CardHeader(const QString& xiaoquno, const QString& cardNo, CardType type);

// Twenty digits: byte k holds floor positions 8k+1 .. 8k+8 (bit 0 first) taken from a
// FloorMaskText, whose groups of 8 stand highest item first. A short text leaves the missing
// positions clear; an owner's 64-character text always leaves bytes 8 and 9 at 00.
QString CardFloorMask(const QString& floorMaskText);

// Two digits: bit 0 Monday .. bit 6 Sunday from a WeekdayMaskText (Sunday first, Monday last).
QString CardWeekMask(const QString& weekdayMaskText);
