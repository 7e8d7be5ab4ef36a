// Who is signed in: set by a successful sign-in and fixed for the rest of the run.
#pragma once

#include <QString>

// The signed-in account's name (stored as 操作员 in card-issue records).
extern QString LoginUserName;
// Its 用户权限: "1" administrator, "0" operator.
extern QString LoginUserRight;
