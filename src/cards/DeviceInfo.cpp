// The elevator record of the elevator-number card's make action.
#include "DeviceInfo.h"

TDeviceinfo DevInfo;
