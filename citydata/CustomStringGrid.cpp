/*
 * Hands the grid to the CSV routines; a load's notice goes to a message box, or nowhere without an
 * Application.
 */
#include "citydata/CustomStringGrid.h"

#include "citydata/CsvFile.h"
#include "platform/ui/Forms.h"

void TCustomStringGrid::SaveToCsvFile(const TPath& path) const {
    SaveGridToCsvFile(*this, path);
}

void TCustomStringGrid::LoadFromCsvFile(const TPath& path) {
    LoadGridFromCsvFile(*this, path, [](const AnsiString& notice) {
        if (Application) Application->MessageBox(notice, Application->Title, mbOk);
    });
}
