#pragma once
// The city data edit window: a copy of the city table in a grid, edited row by row through five edit
// boxes, then applied to the map or the table saved to the city data file.
#include "citydata/CustomStringGrid.h"
#include "platform/rtl/Path.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormGrid : public TForm {
public:
    explicit TFormGrid(TComponent* owner);

    TStringGrid* StringGrid = nullptr;
    TGroupBox* GroupBox = nullptr;
    TEdit* Edit0 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TEdit* Edit4 = nullptr;
    TButton* BtnNew = nullptr;
    TButton* BtnDel = nullptr;
    TButton* BtnSet = nullptr;
    TButton* BtnExec = nullptr;
    TButton* BtnSave = nullptr;
    TLabel* LblName = nullptr;

    // Given by the window that opens it, before SetData: the city table the window is filled from
    // and applies to, the city data file its save writes, and what makes the map follow the table
    // after an apply.
    TCustomStringGrid* CityGrid = nullptr;
    TPath CityDataPath;
    TNotifyEvent OnApply;

    // Fills the grid from the city table.
    void SetData();

    void FormCreate(TObject* sender);
    void StringGridDblClick(TObject* sender);
    void BtnNewClick(TObject* sender);
    void BtnDelClick(TObject* sender);
    void BtnSetClick(TObject* sender);
    void BtnExecClick(TObject* sender);
    void BtnSaveClick(TObject* sender);

private:
    void CreateLayout();
};

// The hidden instance made at start-up; it is never filled or shown.
extern TFormGrid* FormGrid;
