// The main window's layout: positions in 96-dpi pixels, fonts, colours, texts and event bindings.
#include "app/FormMain.h"
#include "platform/ui/Layout.h"
#include "resources/Version.h"

namespace {

// The four labels of a clock line share its colour and overlap by one pixel (the first ends at 8 +
// 9 = 17, the next starts at 16), so a line reads as one unbroken strip up to 361. Moving or
// narrowing a label by more than that pixel opens a gap.
constexpr TColor kLine0Color = 0xEBD7FF;
constexpr TColor kLine1Color = 0xFFFFCA;
constexpr TColor kLine2Color = 0xC1FFC1;
// Brush and pen both take it, so the dot shows no outline of its own. ShapeTokyo is a plain TShape
// outside ShapeCities: selecting a city does not recolour it, and the navigator's IndexOf gives -1
// for it.
constexpr TColor kTokyoColor = 0xFF62FF;

using TRow = TLayoutRow<TFormMain, TPanel, TImage, TShape, TGroupBox, TLabel, TStatusBar>;

// clang-format off
const TMenuRow<TFormMain> kMenu[] = {
    {&TFormMain::MenuFile, nullptr, "ファイル(&F)", nullptr, 0},
    {&TFormMain::MenuDataload, &TFormMain::MenuFile, "データ呼出(&L)", &TFormMain::MenuDataloadClick, kCmdDataload},
    {&TFormMain::MenuDataEdit, &TFormMain::MenuFile, "データ編集(&E)", &TFormMain::MenuDataEditClick, kCmdDataEdit},
    {&TFormMain::MenuSeparator1, &TFormMain::MenuFile, "-", nullptr, 0},
    {&TFormMain::MenuClose, &TFormMain::MenuFile, "閉じる(&X)", &TFormMain::MenuCloseClick, kCmdClose},
    {&TFormMain::MenuHelp, nullptr, "ヘルプ(&H)", nullptr, 0},
    {&TFormMain::MenuReadme, &TFormMain::MenuHelp, "お読みください(&R)", &TFormMain::MenuReadmeClick, kCmdReadme},
    {&TFormMain::MenuSeparator2, &TFormMain::MenuHelp, "-", nullptr, 0},
    {&TFormMain::MenuVersion, &TFormMain::MenuHelp, "バージョン情報(&A)", &TFormMain::MenuVersionClick, kCmdVersion},
};
// clang-format on

constexpr TFontSettings kLineFont{.Name = "ＭＳ ゴシック", .Height = 13};

// A clock line's label: opaque in its line's colour, the text centred vertically.
constexpr TLabelSettings Line(TColor color, TAlignment alignment = TAlignment::taLeftJustify) {
    // City names are shown as they are: "&" marks no access key.
    return {.AutoSize = false,
            .Color = color,
            .Alignment = alignment,
            .Layout = TTextLayout::tlCenter,
            .ShowAccelChar = false,
            .Font = kLineFont};
}

// Order matters, as the form writes these panels by index: ImageMapMouseMove puts the position
// text in 0 and setCity the number of markers in 1. A panel inserted before them would receive the
// wrong text.
const TStatusPanel kStatusPanels[] = {
    {170, TAlignment::taCenter, TStatusPanelBevel::pbLowered, ""},
    {30, TAlignment::taCenter, TStatusPanelBevel::pbLowered, ""},
    {50, TAlignment::taRightJustify, TStatusPanelBevel::pbNone, QUILLMERE_CREDIT_TEXT},
};

// A pointer to member, since no Panel exists yet when the table is built at compile time. The rows
// that use it stand below the Panel's own row. Sizes go together: the bevel of 4 on each side and
// the image of 360 by 182 fill the panel's 368 by 190.
constexpr auto kOnMap = &TFormMain::Panel;
// Left and Top of the clock labels count from the group box. The lines start at 16, 40 and 64, 24
// apart; the last ends at 64 + 17 = 81 of 89, and the strips end at 361 of 369.
constexpr auto kInGroupBox = &TFormMain::GroupBox;
// Passed for the difference labels alone; the other labels take Line's left alignment.
constexpr TAlignment kCentre = TAlignment::taCenter;

// clang-format off
constexpr TRow kControls[] = {
    // The one tab stop of the window: the markers are reached from the keyboard through it.
    {.Field = &TFormMain::Panel, .Left = 8, .Top = 0, .Width = 368, .Height = 190,
     .Settings = TPanelSettings{.BevelOuter = TBevelCut::bvLowered, .BevelInner = TBevelCut::bvNone,
                                .BevelWidth = 4, .TabStop = true, .AccessibleName = "地図"}},
    {.Field = &TFormMain::ImageMap, .Parent = kOnMap, .Left = 4, .Top = 4, .Width = 360, .Height = 182,
     .Settings = TImageSettings<TFormMain>{.PictureKind = TPicture::TKind::Bitmap, .PictureName = "WORLDMAP",
                                           .PictureWidth = 360, .PictureHeight = 181, .ShowHint = false, .OnMouseDown = &TFormMain::ImageMapMouseDown,
                                           .OnMouseMove = &TFormMain::ImageMapMouseMove}},
    {.Field = &TFormMain::ShapeTokyo, .Parent = kOnMap, .Left = 307, .Top = 79, .Width = 5, .Height = 5,
     .Settings = TShapeSettings{.Shape = TShapeType::stCircle, .Cursor = crHandPoint, .Hint = "東京",
                                .ShowHint = true, .BrushColor = kTokyoColor, .PenColor = kTokyoColor}},
    {.Field = &TFormMain::GroupBox, .Left = 8, .Top = 192, .Width = 369, .Height = 89,
     .Settings = TGroupBoxSettings{.Font = TFontSettings{.Name = "ＭＳ ゴシック", .Height = -12}}},
    {.Field = &TFormMain::Label0, .Parent = kInGroupBox, .Left = 8, .Top = 16, .Width = 9, .Height = 17,
     .Caption = "", .Settings = Line(kLine0Color)},
    {.Field = &TFormMain::LabelCityName0, .Parent = kInGroupBox, .Left = 16, .Top = 16, .Width = 121, .Height = 17,
     .Caption = "東京", .Settings = Line(kLine0Color)},
    {.Field = &TFormMain::LabelTime0, .Parent = kInGroupBox, .Left = 136, .Top = 16, .Width = 137, .Height = 17,
     .Caption = "2001/01/01 00:00:00", .Settings = Line(kLine0Color)},
    {.Field = &TFormMain::LabelDifference0, .Parent = kInGroupBox, .Left = 272, .Top = 16, .Width = 89, .Height = 17,
     .Caption = "（GMT＋09:00）", .Settings = Line(kLine0Color, kCentre)},
    {.Field = &TFormMain::Label1, .Parent = kInGroupBox, .Left = 8, .Top = 40, .Width = 9, .Height = 17,
     .Caption = "", .Settings = Line(kLine1Color)},
    {.Field = &TFormMain::LabelCityName1, .Parent = kInGroupBox, .Left = 16, .Top = 40, .Width = 121, .Height = 17,
     .Caption = "都市 １", .Settings = Line(kLine1Color)},
    {.Field = &TFormMain::LabelTime1, .Parent = kInGroupBox, .Left = 136, .Top = 40, .Width = 137, .Height = 17,
     .Caption = "2001/01/01 00:00:00", .Settings = Line(kLine1Color)},
    {.Field = &TFormMain::LabelDifference1, .Parent = kInGroupBox, .Left = 272, .Top = 40, .Width = 89, .Height = 17,
     .Caption = "（GMT±00:00）", .Settings = Line(kLine1Color, kCentre)},
    {.Field = &TFormMain::Label2, .Parent = kInGroupBox, .Left = 8, .Top = 64, .Width = 9, .Height = 17,
     .Caption = "", .Settings = Line(kLine2Color)},
    {.Field = &TFormMain::LabelCityName2, .Parent = kInGroupBox, .Left = 16, .Top = 64, .Width = 121, .Height = 17,
     .Caption = "都市 ２", .Settings = Line(kLine2Color)},
    {.Field = &TFormMain::LabelTime2, .Parent = kInGroupBox, .Left = 136, .Top = 64, .Width = 137, .Height = 17,
     .Caption = "2001/01/01 00:00:00", .Settings = Line(kLine2Color)},
    {.Field = &TFormMain::LabelDifference2, .Parent = kInGroupBox, .Left = 272, .Top = 64, .Width = 89, .Height = 17,
     .Caption = "（GMT±00:00）", .Settings = Line(kLine2Color, kCentre)},
    {.Field = &TFormMain::StatusBar, .Left = 0, .Top = 287, .Width = 385, .Height = 26,
     .Settings = TStatusBarSettings{
         .SizeGrip = false,
         .Panels = kStatusPanels}},
};
// clang-format on

constexpr TFormSpec kForm{.Caption = "Quillmere",
                          .ClientWidth = 385,
                          .ClientHeight = 313,
                          .BorderStyle = TFormBorderStyle::bsSingle,
                          .BorderIcons = biSystemMenu | biMinimize,
                          .Position = TPosition::poScreenCenter};

} // namespace

// Runs first in the constructor, which then hands the navigator to Panel and calls DoCreate. By
// then the controls, the timer and VI must exist, because loading the cities writes to them.
void TFormMain::CreateLayout() {
    ApplyFormSpec(*this, kForm);
    Icon = Application ? Application->Icon : TPicture{TPicture::TKind::Icon, "MAINICON", 32, 32};
    // Only bound here. Called at this point, FormCreate would reach StatusBar and the labels while
    // they are still null.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };

    MainMenu = new TMainMenu(this);
    // kMenu lists each heading above the items that name it as parent; keep new items below
    // theirs. Headings and separators carry command 0 and no handler.
    CreateMenu<TFormMain>(*this, *MainMenu, kMenu);
    SetMenu(MainMenu);
    // The table keeps parents first here too: Panel before the map, GroupBox before its labels.
    // AddMarker later uses the Panel made here as the parent of each marker.
    CreateControls(*this, std::span<const TRow>(kControls));

    Timer = new TTimer(this);
    // Five ticks a second, though the text changes once a second: a new second shows about 200 ms
    // late at most, as long as ticks arrive on time.
    Timer->SetInterval(200);
    Timer->OnTimer = [this](TObject* s) { TimerTimer(s); };
    Timer->SetEnabled(true);

    // The About box's settings are its defaults; the path is set when the window is created, so
    // nothing is read from a stored one.
    VI = new TVersionInformation(this);
}
