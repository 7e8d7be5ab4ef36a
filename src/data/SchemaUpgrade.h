// Adds the columns that an older community database lacks.
#pragma once

class TDM4;

// Checks CardRecord, controlinfo, UserIcinfo, config and wuyecard in that order and runs
// "alter table <t> add <column> varchar(20)" for each missing column. The first failing
// statement raises DataError and the rest are not run.
void UpdateTableFields(TDM4& dm);
