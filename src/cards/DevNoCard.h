// The elevator-number card (type 01): the image that carries one elevator's settings and,
// on request, the date and time for its controller's clock; and its read-back lines.
#pragma once

#include "CardFlow.h"

#include <QString>
#include <functional>

struct TCinfo;
struct Tiniinfo;
struct TDeviceinfo;
class OperationView;

// Whether the card sets the controller's clock, and the date ("yyyy/MM/dd") and time
// ("HH:mm:ss") it sets it to.
struct DevNoClock {
    bool set = false;
    QString date;
    QString time;
};

// Builds texts 0 to 11 of image from the settings and the elevator; texts 12 to 14 stay as they
// are. Empties the elevator's ConDate and ConTime. Every value must fit its byte (the community
// number its two bytes); only the controller number keeps its low byte (CardControllerByte).
// Raises ConvertError naming the elevator and the value on one that is not a whole number or does
// not fit, and, with the clock set, on a date or time that is not one; image is then left unchanged.
void MakeDevNoCardData(const Tiniinfo& settings, TDeviceinfo& device, TCinfo& image, const DevNoClock& clock);

// The six read-back lines of an elevator-number card: controller number and the four times.
void ShowDevNoCard(const TCinfo& card, OperationView& view);

// The texts of the elevator-number card flow.
const CardFlowTexts& devNoCardTexts();

// Makes the elevator-number card of the elevator that device() gives (it is asked once, after
// progress 10; it becomes DevInfo). No card-issue record is written and no table changes. A value
// that does not convert ends the flow before the port opens, with progress at 20.
CardFlowOutcome MakeDevNoCard(CardFlowHost& host, const std::function<TDeviceinfo()>& device, const DevNoClock& clock);
