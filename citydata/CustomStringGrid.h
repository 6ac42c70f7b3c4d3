#pragma once
// A string grid that reads and writes its rows as comma-separated lines.
#include "platform/ui/Grids.h"

#include "platform/rtl/Path.h"

class TCustomStringGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;
    // Replaces the file's content with every row; errors pass to the caller.
    void SaveToCsvFile(const TPath& path) const;
    // Reads the file into the rows after the fixed ones; reports its own failures and never throws.
    void LoadFromCsvFile(const TPath& path);
};
