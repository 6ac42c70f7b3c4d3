#pragma once
// The city file's text form of a grid: one line of comma-separated cells per row.
#include "platform/ui/GridModel.h"

#include "platform/rtl/Path.h"

// Writes every row, fixed rows included, each line ended by CR LF. The old file stays as it was
// when the save fails; errors pass to the caller.
void SaveGridToCsvFile(const TGridModel& grid, const TPath& path);

// Sets RowCount to the file's line count plus FixedRows and fills the rows after the fixed ones.
// Never throws: every failure is shown through ReportError.
void LoadGridFromCsvFile(TGridModel& grid, const TPath& path);
