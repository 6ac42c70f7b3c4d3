// The main window's layout: positions in 96-dpi pixels, fonts, colours, texts and event bindings.
#include "app/FormMain.h"
#include "resources/Version.h"

namespace {

constexpr TColor kLine0Color = 0xEBD7FF;
constexpr TColor kLine1Color = 0xFFFFCA;
constexpr TColor kLine2Color = 0xC1FFC1;
constexpr TColor kTokyoColor = 0xFF62FF;

struct TMenuSpec {
    TMenuItem* TFormMain::*Field;
    TMenuItem* TFormMain::*Parent; // null: an item of the menu bar
    const char* Caption;
    void (TFormMain::*Handler)(TObject*);
    int Command; // 0: a number of its own
};

const TMenuSpec kMenu[] = {
    {&TFormMain::MenuFile, nullptr, "ファイル(&F)", nullptr, 0},
    {&TFormMain::MenuDataload, &TFormMain::MenuFile, "データ呼出(&L)", &TFormMain::MenuDataloadClick, kCmdDataload},
    {&TFormMain::MenuDataEdit, &TFormMain::MenuFile, "データ編集(&E)", &TFormMain::MenuDataEditClick, kCmdDataEdit},
    {&TFormMain::MenuSeparater1, &TFormMain::MenuFile, "-", nullptr, 0},
    {&TFormMain::MenuClose, &TFormMain::MenuFile, "閉じる(&X)", &TFormMain::MenuCloseClick, kCmdClose},
    {&TFormMain::MenuHelp, nullptr, "ヘルプ(&H)", nullptr, 0},
    {&TFormMain::MenuReadme, &TFormMain::MenuHelp, "お読みください(&R)", &TFormMain::MenuReadmeClick, kCmdReadme},
    {&TFormMain::MenuSeparater2, &TFormMain::MenuHelp, "-", nullptr, 0},
    {&TFormMain::MenuVersion, &TFormMain::MenuHelp, "バージョン情報(&A)", &TFormMain::MenuVersionClick, kCmdVersion},
};

struct TLabelSpec {
    TLabel* TFormMain::*Field;
    int Left, Top, Width;
    TAlignment Alignment;
    const char* Text;
    TColor Color;
};

const TLabelSpec kLabels[] = {
    {&TFormMain::Label0, 8, 16, 9, TAlignment::taLeftJustify, "", kLine0Color},
    {&TFormMain::LabelCityName0, 16, 16, 121, TAlignment::taLeftJustify, "東京", kLine0Color},
    {&TFormMain::LabelTime0, 136, 16, 137, TAlignment::taLeftJustify, "2001/01/01 00:00:00", kLine0Color},
    {&TFormMain::LabelDifference0, 272, 16, 89, TAlignment::taCenter, "（GMT＋09:00）", kLine0Color},
    {&TFormMain::Label1, 8, 40, 9, TAlignment::taLeftJustify, "", kLine1Color},
    {&TFormMain::LabelCityName1, 16, 40, 121, TAlignment::taLeftJustify, "都市 １", kLine1Color},
    {&TFormMain::LabelTime1, 136, 40, 137, TAlignment::taLeftJustify, "2001/01/01 00:00:00", kLine1Color},
    {&TFormMain::LabelDifference1, 272, 40, 89, TAlignment::taCenter, "（GMT±00:00）", kLine1Color},
    {&TFormMain::Label2, 8, 64, 9, TAlignment::taLeftJustify, "", kLine2Color},
    {&TFormMain::LabelCityName2, 16, 64, 121, TAlignment::taLeftJustify, "都市 ２", kLine2Color},
    {&TFormMain::LabelTime2, 136, 64, 137, TAlignment::taLeftJustify, "2001/01/01 00:00:00", kLine2Color},
    {&TFormMain::LabelDifference2, 272, 64, 89, TAlignment::taCenter, "（GMT±00:00）", kLine2Color},
};

constexpr TFormSpec kForm{.Caption = "Quillmere",
                          .ClientWidth = 385,
                          .ClientHeight = 313,
                          .BorderStyle = TFormBorderStyle::bsSingle,
                          .BorderIcons = biSystemMenu | biMinimize,
                          .Position = TPosition::poScreenCenter};

constexpr const char* kCredit = QUILLMERE_CREDIT_TEXT;

} // namespace

void TFormMain::CreateLayout() {
    ApplyFormSpec(*this, kForm);
    Icon = Application ? Application->Icon : TPicture{TPicture::TKind::Icon, "MAINICON", 32, 32};
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };

    MainMenu = new TMainMenu(this);
    for (const TMenuSpec& spec : kMenu) {
        auto* item = new TMenuItem(this);
        this->*spec.Field = item;
        item->Caption = spec.Caption;
        if (spec.Command) item->SetCommand(spec.Command);
        if (spec.Handler) item->OnClick = [this, h = spec.Handler](TObject* s) { (this->*h)(s); };
        (spec.Parent ? this->*spec.Parent : MainMenu->Items())->Add(item);
    }
    SetMenu(MainMenu);

    Panel = new TPanel(this);
    Panel->SetParent(this);
    Panel->SetBounds(8, 0, 368, 190);
    Panel->BevelOuter = TBevelCut::bvLowered;
    Panel->BevelInner = TBevelCut::bvNone;
    Panel->BevelWidth = 4;
    // The one tab stop of the window: the markers are reached from the keyboard through it.
    Panel->SetTabStop(true);
    Panel->AccessibleName = "地図";

    ImageMap = new TImage(this);
    ImageMap->SetParent(Panel);
    ImageMap->SetBounds(4, 4, 360, 182);
    ImageMap->SetPicture({TPicture::TKind::Bitmap, "WORLDMAP", 360, 181});
    ImageMap->SetShowHint(false);
    ImageMap->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        ImageMapMouseDown(s, b, sh, x, y);
    };
    ImageMap->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { ImageMapMouseMove(s, sh, x, y); };

    ShapeTokyo = new TShape(this);
    ShapeTokyo->SetParent(Panel);
    ShapeTokyo->SetBounds(307, 79, 5, 5);
    ShapeTokyo->SetShape(TShapeType::stCircle);
    ShapeTokyo->SetCursor(crHandPoint);
    ShapeTokyo->SetHint("東京");
    ShapeTokyo->SetShowHint(true);
    ShapeTokyo->SetBrushColor(kTokyoColor);
    ShapeTokyo->SetPenColor(kTokyoColor);

    GroupBox = new TGroupBox(this);
    GroupBox->SetParent(this);
    GroupBox->SetBounds(8, 192, 369, 89);
    GroupBox->Font().SetName("ＭＳ ゴシック");
    GroupBox->Font().SetHeight(-12);
    GroupBox->Font().SetCharset(TFontCharset::ShiftJis);

    for (const TLabelSpec& spec : kLabels) {
        auto* label = new TLabel(this);
        this->*spec.Field = label;
        label->SetParent(GroupBox);
        label->SetAutoSize(false);
        label->SetBounds(spec.Left, spec.Top, spec.Width, 17);
        label->SetTransparent(false);
        label->SetColor(spec.Color);
        label->SetAlignment(spec.Alignment);
        label->SetLayout(TTextLayout::tlCenter);
        // City names are shown as they are: "&" marks no access key.
        label->SetShowAccelChar(false);
        label->Font().SetName("ＭＳ ゴシック");
        label->Font().SetHeight(13);
        label->Font().SetCharset(TFontCharset::ShiftJis);
        label->Font().SetColor(clWindowText);
        label->Font().SetStyle(0);
        label->SetCaption(spec.Text);
    }

    Timer = new TTimer(this);
    Timer->SetInterval(200);
    Timer->OnTimer = [this](TObject* s) { TimerTimer(s); };
    Timer->SetEnabled(true);

    StatusBar = new TStatusBar(this);
    StatusBar->SetParent(this);
    StatusBar->SetBounds(0, 287, 385, 26);
    StatusBar->SizeGrip = false;
    StatusBar->AddPanel({170, TAlignment::taCenter, TStatusPanelBevel::pbLowered, ""});
    StatusBar->AddPanel({30, TAlignment::taCenter, TStatusPanelBevel::pbLowered, ""});
    StatusBar->AddPanel({50, TAlignment::taRightJustify, TStatusPanelBevel::pbNone, kCredit});

    // The About box's settings are its defaults; the path is set when the window is created, so
    // nothing is read from a stored one.
    VI = new TVersionInformation(this);
}
