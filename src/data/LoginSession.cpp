/*
 * Storage for the signed-in account's name and right, empty until assigned.
 */
#include "LoginSession.h"

QString LoginUserName;
QString LoginUserRight;
