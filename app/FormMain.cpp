#include "app/FormMain.h"

#include "app/ClockTexts.h"
#include "citydata/FormGrid.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Shell.h"
#include "platform/ui/Placement.h"

TFormMain* FormMain = nullptr;

TFormMain::TFormMain(TComponent* owner) : TForm(owner) {
    CreateLayout();
    Panel->SetNavigator(&mapNavigator_);
    DoCreate();
}

TPath TFormMain::CityDataPath() {
    return Application->ExeFolder() / "citydata.csv";
}

void TFormMain::FormCreate(TObject*) {
    LocalDifference = 9;
    CityGrid = new TCustomStringGrid(this);
    CityGrid->SetFixedRows(0);
    CityGrid->SetFixedCols(0);
    CityGrid->SetColCount(4);
    CityGrid->LoadFromCsvFile(CityDataPath());
    setCity();
    setStartupCity();
    VI->SetFullPath(Application->ExeName);
}

void TFormMain::FormDestroy(TObject*) {
    // No tick may read a slot while the markers go.
    Timer->SetEnabled(false);
    Panel->SetNavigator(nullptr);
    City1 = City2 = nullptr;
    if (CityGrid) CityGrid->Free();
    CityGrid = nullptr;
    FreeMarkers();
}

void TFormMain::FreeMarkers() {
    City1 = City2 = nullptr;
    // Newest first: each leaves the end of its owner's and parent's lists.
    for (std::size_t i = ShapeCities.size(); i-- > 0;)
        ShapeCities[i]->Free();
    std::vector<TShapeCity*>().swap(ShapeCities); // a million cities' room is no use to the next few
    mapNavigator_.Freed();
}

TShapeCity* TFormMain::AddMarker(int id, std::string_view name, std::string_view difference,
                                 std::string_view left, std::string_view top) {
    auto* marker = new TShapeCity(this);
    marker->OnCityClick = &shapeCityClick_;
    ShapeCities.push_back(marker);
    mapNavigator_.Added(name);
    marker->ID = id;
    marker->SetHint(AnsiString(name));
    marker->Difference = StrToFloat(difference);
    marker->SetLeft(StrToInt(left));
    marker->SetTop(StrToInt(top));
    marker->SetParent(Panel);
    marker->SetVisible(true);
    return marker;
}

void TFormMain::setCity() {
    FreeMarkers();
    try {
        const int rows = CityGrid->RowCount();
        ShapeCities.reserve(rows);
        for (int r = 0; r < rows; ++r)
            AddMarker(r, CityGrid->Cells(0, r), CityGrid->Cells(1, r), CityGrid->Cells(2, r),
                      CityGrid->Cells(3, r));
    } catch (...) {
        // A row that cannot be read: the map shows the two built-in cities instead, silently.
        FreeMarkers();
        AddMarker(0, "ロンドン", "0", "169", "58");
        AddMarker(1, "ニューヨーク", "-5", "94", "74");
    }
    TShapeCity::TrimPool();
    StatusBar->SetPanelText(1, IntToStr(static_cast<std::int64_t>(ShapeCities.size())));
}

void TFormMain::setStartupCity() {
    if (ShapeCities.empty()) return;
    City1 = ShapeCities[0];
    Difference1 = City1->Difference;
    Meridian1 = false;
    ShapeCities[City1->ID]->setColor(clAqua);
    LabelCityName1->SetCaption(City1->Hint());
    LabelDifference1->SetCaption(DifferenceString(Difference1));
    // A set of one marker puts it on both lines.
    City2 = ShapeCities.size() > 1 ? ShapeCities[1] : ShapeCities[0];
    Difference2 = City2->Difference;
    Meridian2 = false;
    ShapeCities[City2->ID]->setColor(clLime);
    LabelCityName2->SetCaption(City2->Hint());
    LabelDifference2->SetCaption(DifferenceString(Difference2));
    mapNavigator_.Rebuilt();
    TimerTimer(this);
}

void TFormMain::Select(TShapeCity*& slot, double& lineDifference, bool& meridian, TObject* sender,
                       TColor color, TLabel* name, TLabel* difference) {
    // The old marker goes white first: a sender that is no marker leaves it white and the slot as it
    // was (docs/behaviour.md).
    if (slot) ShapeCities[slot->ID]->setColor(clWhite);
    TShapeCity* marker = CheckedCast<TShapeCity>(sender);
    slot = marker;
    lineDifference = marker->Difference;
    meridian = false;
    ShapeCities[marker->ID]->setColor(color);
    name->SetCaption(marker->Hint());
    difference->SetCaption(DifferenceString(lineDifference));
    // A screen reader reads the line anew, also when the same city was chosen again.
    name->AnnounceCaption();
    // The keyboard goes on from the marker chosen last, by whatever means.
    mapNavigator_.SetFocused(mapNavigator_.IndexOf(*marker));
}

void TFormMain::ShapeCityClick(TObject* sender, TMouseButton button) {
    if (button == TMouseButton::mbLeft)
        Select(City1, Difference1, Meridian1, sender, clAqua, LabelCityName1, LabelDifference1);
    else if (button == TMouseButton::mbRight)
        Select(City2, Difference2, Meridian2, sender, clLime, LabelCityName2, LabelDifference2);
    TimerTimer(this);
}

void TFormMain::ImageMapMouseDown(TObject*, TMouseButton button, TShiftState, int x, int) {
    const int keido = XtoKeido(x);
    const AnsiString text = KeidoString(keido);
    // Whole degrees over 15 in double precision: 15 is exact in any precision.
    const double d = keido / 15.0;
    // The line runs at the meridian; its marker, and a line that shares it, keep the city's
    // difference (docs/behaviour.md).
    auto press = [&](TShapeCity* slot, double& lineDifference, bool& meridian, TLabel* name,
                     TLabel* difference) {
        if (!slot) return;
        meridian = true;
        ShapeCities[slot->ID]->setColor(clWhite);
        name->SetCaption(text);
        difference->SetCaption(DifferenceString(d));
        lineDifference = d;
        name->AnnounceCaption();
    };
    if (button == TMouseButton::mbLeft)
        press(City1, Difference1, Meridian1, LabelCityName1, LabelDifference1);
    else if (button == TMouseButton::mbRight)
        press(City2, Difference2, Meridian2, LabelCityName2, LabelDifference2);
    TimerTimer(this);
}

void TFormMain::ImageMapMouseMove(TObject*, TShiftState, int x, int y) {
    StatusBar->SetPanelText(0, PositionText(x, y));
}

void TFormMain::TimerTimer(TObject*) {
    // One reading for the three lines (docs/behaviour.md), and no text allocated: a label only
    // changes once a second.
    const TDateTime now = Now();
    TDateTimeChars chars;
    LabelTime0->SetCaption(DateTimeText(now, 9, LocalDifference, lineFormatters_[0], chars));
    // Before the first selection the lines keep what they show.
    if (City1)
        LabelTime1->SetCaption(DateTimeText(now, Difference1, LocalDifference, lineFormatters_[1], chars));
    if (City2)
        LabelTime2->SetCaption(DateTimeText(now, Difference2, LocalDifference, lineFormatters_[2], chars));
}

AnsiString TFormMain::DateTime(double difference) const {
    return DateTimeText(Now(), difference, LocalDifference);
}

AnsiString TFormMain::DifferenceString(double difference) {
    return ::DifferenceString(difference);
}

int TFormMain::XtoKeido(int x) {
    return ::XtoKeido(x);
}

AnsiString TFormMain::KeidoString(int keido) {
    return ::KeidoString(keido);
}

void TFormMain::MenuCloseClick(TObject*) {
    Close();
}

void TFormMain::MenuDataloadClick(TObject*) {
    // Open edit windows keep the rows they were given; only the map follows the file.
    CityGrid->LoadFromCsvFile(CityDataPath());
    setCity();
    setStartupCity();
}

void TFormMain::MenuDataEditClick(TObject*) {
    auto* form = new TFormGrid(this);
    // A window that cannot be filled or shown (no memory for a huge table, no window) goes at once
    // instead of staying half made, hidden, to the end.
    try {
        form->CityGrid = CityGrid;
        form->CityDataPath = CityDataPath();
        form->OnApply = [this](TObject*) {
            setCity();
            setStartupCity();
        };
        form->SetData();
        // Beside the main window where it fits; else moved the least into the work area of the main
        // window's monitor, its title bar inside when it is larger (docs/behaviour.md).
        const TRect area = Realisation().WorkArea(*this);
        const int left = FitInto(Left() + OuterWidth(), form->OuterWidth(), area.Left, area.Right);
        const int top = FitInto(Top(), form->OuterHeight(), area.Top, area.Bottom);
        form->SetBounds(left, top, form->ClientWidth(), form->ClientHeight());
        form->Show();
    } catch (...) {
        form->Free();
        throw;
    }
}

void TFormMain::MenuVersionClick(TObject*) {
    VI->Execute();
}

void TFormMain::MenuReadmeClick(TObject*) {
    const TPath readme = Application->ExeFolder() / "readme.htm";
    if (!ShellSucceeded(Shell().OpenFile(readme, NativeWindow())))
        Application->MessageBox(kShellFailedText + PathToAnsi(readme), Application->Title, mbOk);
}
