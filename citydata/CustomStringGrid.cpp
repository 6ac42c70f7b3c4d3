#include "citydata/CustomStringGrid.h"

#include "citydata/CsvFile.h"

void TCustomStringGrid::SaveToCsvFile(const std::filesystem::path& path) const { SaveGridToCsvFile(*this, path); }

void TCustomStringGrid::LoadFromCsvFile(const std::filesystem::path& path) { LoadGridFromCsvFile(*this, path); }
