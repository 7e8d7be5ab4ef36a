// The administrator-only buttons refuse an account whose right is exactly "0".
#pragma once

#include "MessageService.h"

// Shows the refusal through boxes and returns true when the signed-in account is an operator.
bool refuseOperator(MessageBoxes& boxes);
