// Seeds a benchmark database at community size: elevators, owners, property-staff cards and
// card-issue records, in one transaction.
#pragma once

class TDM4;

void seed(TDM4& dm, int owners, int staff, int elevators, int records);
