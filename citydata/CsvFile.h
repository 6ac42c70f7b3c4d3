#pragma once
// The city file's text form of a grid: one line of comma-separated cells per row.
#include "platform/ui/GridModel.h"

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Path.h"
#include <functional>

// Writes every row, fixed rows included, each line ended by CR LF. The old file stays as it was
// when the save fails; errors pass to the caller.
void SaveGridToCsvFile(const TGridModel& grid, const TPath& path);

// The notice that a load finished a save cut short before it read the file.
inline constexpr const char* kCompletedFromJournal =
    "ファイル %s への前回の保存は途中で終わっていました。保存されたデータでファイルを完成させました。";

// Sets RowCount to the file's line count plus FixedRows and fills the rows after the fixed ones.
// First it finishes a save of the file that was cut short (CompleteInterruptedSave) and, when it
// did, hands tell the notice before reading. Never throws: every failure is shown through ReportError.
void LoadGridFromCsvFile(TGridModel& grid, const TPath& path,
                         const std::function<void(const AnsiString& notice)>& tell = {});

// Whether the last load of path could not read the file and the file exists: a save would replace
// a table nobody has seen (docs/behaviour.md). A load that reads it, or a save, ends that.
bool CsvFileUnread(const TPath& path);
