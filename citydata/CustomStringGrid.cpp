/*
 * Hands the grid itself to the CSV functions, which do the work.
 */
#include "citydata/CustomStringGrid.h"

#include "citydata/CsvFile.h"

void TCustomStringGrid::SaveToCsvFile(const TPath& path) const { SaveGridToCsvFile(*this, path); }

void TCustomStringGrid::LoadFromCsvFile(const TPath& path) { LoadGridFromCsvFile(*this, path); }
