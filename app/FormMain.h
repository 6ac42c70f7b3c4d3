#pragma once
// The main window: the world map with its city markers, three clock lines and the status bar.
#include "app/MapNavigator.h"
#include "app/ShapeCity.h"
#include "citydata/CustomStringGrid.h"
#include "mylib/versioninformation/VersionInformation.h"
#include "platform/rtl/DateUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <vector>

// The menu commands' numbers, fixed so that a test driver can choose them.
enum TMainCommand : int {
    kCmdDataload = 40001,
    kCmdDataEdit = 40002,
    kCmdClose = 40003,
    kCmdReadme = 40004,
    kCmdVersion = 40005,
};

class TFormMain : public TForm {
public:
    explicit TFormMain(TComponent* owner);

    TMainMenu* MainMenu = nullptr;
    TMenuItem* MenuFile = nullptr;
    TMenuItem* MenuDataload = nullptr;
    TMenuItem* MenuDataEdit = nullptr;
    TMenuItem* MenuSeparator1 = nullptr;
    TMenuItem* MenuClose = nullptr;
    TMenuItem* MenuHelp = nullptr;
    TMenuItem* MenuReadme = nullptr;
    TMenuItem* MenuSeparator2 = nullptr;
    TMenuItem* MenuVersion = nullptr;
    TPanel* Panel = nullptr;
    TImage* ImageMap = nullptr;
    TShape* ShapeTokyo = nullptr;
    TGroupBox* GroupBox = nullptr;
    TLabel* Label0 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* LabelCityName0 = nullptr;
    TLabel* LabelTime0 = nullptr;
    TLabel* LabelDifference0 = nullptr;
    TLabel* LabelCityName1 = nullptr;
    TLabel* LabelTime1 = nullptr;
    TLabel* LabelDifference1 = nullptr;
    TLabel* LabelCityName2 = nullptr;
    TLabel* LabelTime2 = nullptr;
    TLabel* LabelDifference2 = nullptr;
    TTimer* Timer = nullptr;
    TStatusBar* StatusBar = nullptr;
    TVersionInformation* VI = nullptr;

    std::vector<TShapeCity*> ShapeCities;
    // The markers of clock lines 1 and 2; null only before the first selection.
    TShapeCity* City1 = nullptr;
    TShapeCity* City2 = nullptr;
    // What clocks 1 and 2 run at: their marker's difference, or a pressed meridian's. A press on the
    // open map changes the line only; every marker keeps its city's difference.
    double Difference1 = 0;
    double Difference2 = 0;
    // A line on a pressed meridian shows no marker, though it keeps the one it had.
    bool Meridian1 = false;
    bool Meridian2 = false;
    int LocalDifference = 0;
    TCustomStringGrid* CityGrid = nullptr;

    void FormCreate(TObject* sender);
    void FormDestroy(TObject* sender);
    void setCity();
    void setStartupCity();
    void ShapeCityClick(TObject* sender, TMouseButton button);
    void ImageMapMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void ImageMapMouseMove(TObject* sender, TShiftState shift, int x, int y);
    void TimerTimer(TObject* sender);
    AnsiString DateTime(double difference) const;
    static AnsiString DifferenceString(double difference);
    static int XtoKeido(int x);
    static AnsiString KeidoString(int keido);
    void MenuCloseClick(TObject* sender);
    void MenuDataloadClick(TObject* sender);
    void MenuDataEditClick(TObject* sender);
    void MenuVersionClick(TObject* sender);
    void MenuReadmeClick(TObject* sender);

    // The city data file beside the executable.
    static TPath CityDataPath();
    // The map's markers by keyboard and for accessibility clients.
    TMapNavigator& MapNavigator() { return mapNavigator_; }

private:
    void CreateLayout();
    TShapeCity* AddMarker(int id, std::string_view name, std::string_view difference, std::string_view left,
                          std::string_view top);
    void FreeMarkers();
    void Select(TShapeCity*& slot, double& lineDifference, bool& meridian, TObject* sender, TColor color,
                TLabel* name, TLabel* difference);

    TMapNavigator mapNavigator_{*this};
    // The one event every marker's presses go to.
    const TCityClickEvent shapeCityClick_{
        [this](TObject* sender, TMouseButton button) { ShapeCityClick(sender, button); }};
    TDateTimeFormatter lineFormatters_[3]; // one per clock line: each keeps its date's text
};

extern TFormMain* FormMain;
