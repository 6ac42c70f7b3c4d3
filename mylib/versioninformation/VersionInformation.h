#pragma once
// Version information: a reader of a file's version resource, a label that acts as a link, and a
// component that shows an About dialog built from the two.
#include "platform/rtl/Classes.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include "platform/rtl/Path.h"

// Reads the strings of one file's version resource, table "041103A4" (Japanese, code page 932).
class TFileVersionInfo : public TComponent {
public:
    explicit TFileVersionInfo(TComponent* owner);

    const AnsiString& FullPath() const { return fullPath_; }
    // Each write, even of the same path, reads the file's strings again and formats FileVersion.
    // Throws what GetVersionString throws; the texts of the file are stored by then.
    void SetFullPath(const AnsiString& value);
    // The real path is kept beside its text, so folders code page 932 cannot spell still work.
    void SetFullPath(const TPath& value);
    void SetFullPath(const char* value) { SetFullPath(AnsiString(value)); }

    // Snapshots taken at the last FullPath write.
    const AnsiString& Comments() const { return comments_; }
    const AnsiString& CompanyName() const { return companyName_; }
    const AnsiString& FileVersion() const { return fileVersion_; }
    const AnsiString& FileDescription() const { return fileDescription_; }
    const AnsiString& InternalName() const { return internalName_; }
    const AnsiString& LegalTrademarks() const { return legalTrademarks_; }
    const AnsiString& LegalCopyright() const { return legalCopyright_; }
    const AnsiString& OriginalFilename() const { return originalFilename_; }
    const AnsiString& PrivateBuild() const { return privateBuild_; }
    const AnsiString& ProductName() const { return productName_; }
    const AnsiString& ProductVersion() const { return productVersion_; }
    const AnsiString& SpecialBuild() const { return specialBuild_; }
    // The parts of FileVersion as the last GetVersionString cut them.
    const AnsiString& VersionMajor() const { return versionMajor_; }
    const AnsiString& VersionMinor() const { return versionMinor_; }
    const AnsiString& VersionRelease() const { return versionRelease_; }
    const AnsiString& VersionBuild() const { return versionBuild_; }
    const AnsiString& FormattedVersion() const { return formattedVersion_; }

    // The value filed under key, read from the file now; empty on any failure, never throws.
    // A key holding a backslash is refused: it would reach other blocks of the version data.
    AnsiString GetVersionValue(const AnsiString& key) const noexcept;
    // FileVersion as major.minor.release.build with minor and release at least two digits and
    // build at least four ("2.6.2.113" gives "2.06.02.0113"); rewrites the four part texts.
    // Throws EStringListError for fewer than four parts, EConvertError for a part that is no
    // integer; the parts read before the failure stay stored.
    AnsiString GetVersionString();

private:
    void Refresh();

    AnsiString fullPath_;
    TPath file_;
    AnsiString comments_;
    AnsiString companyName_;
    AnsiString fileVersion_;
    AnsiString fileDescription_;
    AnsiString internalName_;
    AnsiString legalTrademarks_;
    AnsiString legalCopyright_;
    AnsiString originalFilename_;
    AnsiString privateBuild_;
    AnsiString productName_;
    AnsiString productVersion_;
    AnsiString specialBuild_;
    AnsiString versionMajor_;
    AnsiString versionMinor_;
    AnsiString versionRelease_;
    AnsiString versionBuild_;
    AnsiString formattedVersion_;
};

// A label that acts as a link: navy, a hand cursor, HoverColor under the pointer, its target as
// the tooltip, and a click hands the target to the shell.
class TLinkLabel : public TLabel {
public:
    explicit TLinkLabel(TComponent* owner);

    bool Executable() const { return executable_; }
    // Switches the cursor between the hand and the arrow; colours and hint stay as they are.
    void SetExecutable(bool value);
    // The shell target; when empty the caption is.
    AnsiString FileName;
    TColor HoverColor = 0x008000FF;

    void MouseEnter() override;
    void MouseLeave() override;
    void Click() override;

private:
    AnsiString Target() const { return FileName.empty() ? Caption() : FileName; }
    // The form the label stands in, which owns the shell request and the failure box.
    TCustomForm* OwnerForm() const;

    bool executable_ = true;
    TColor savedColor_ = clNavy;
};

// The display settings of one line of the About dialog.
class TPropertyList : public TPersistent {
public:
    AnsiString Caption;
    AnsiString FontName = "ＭＳ Ｐゴシック";
    int FontSize = 9;
    TColor FontColor = clBlack;
    TFontStyles FontStyles = 0;
    TAlignment Alignment = TAlignment::taLeftJustify;
    TTextLayout Layout = TTextLayout::tlTop;
    // True: the line shows a value of the version resource; false: it shows Caption.
    bool AutoFilling = true;
};

// One link of the About dialog; an empty FileName hides it.
class THotLink : public TPersistent {
public:
    AnsiString Caption;
    AnsiString FileName;
};

// Shows an About dialog filled from the version resource of FullPath (the running executable
// unless changed).
class TVersionInformation : public TFileVersionInfo {
public:
    explicit TVersionInformation(TComponent* owner);

    // The six setting objects belong to the component for its whole life, so references to them
    // never dangle; a write copies the given settings into the component's own object.
    TPropertyList& DialogProductName() { return dialogProductName_; }
    TPropertyList& DialogVersion() { return dialogVersion_; }
    TPropertyList& DialogCopyright() { return dialogCopyright_; }
    TPropertyList& DialogComments() { return dialogComments_; }
    THotLink& HotLink1() { return hotLink1_; }
    THotLink& HotLink2() { return hotLink2_; }
    void SetDialogProductName(const TPropertyList& value) { dialogProductName_ = value; }
    void SetDialogVersion(const TPropertyList& value) { dialogVersion_ = value; }
    void SetDialogCopyright(const TPropertyList& value) { dialogCopyright_ = value; }
    void SetDialogComments(const TPropertyList& value) { dialogComments_ = value; }
    void SetHotLink1(const THotLink& value) { hotLink1_ = value; }
    void SetHotLink2(const THotLink& value) { hotLink2_ = value; }

    // Builds the dialog, shows it modally and destroys it; true when it was closed with OK.
    // Throws what GetVersionString throws, after the dialog is gone and before it is shown.
    bool Execute();

private:
    TPropertyList dialogProductName_;
    TPropertyList dialogVersion_;
    TPropertyList dialogCopyright_;
    TPropertyList dialogComments_;
    THotLink hotLink1_;
    THotLink hotLink2_;
};

// The About dialog; its layout lives in VersionDialogLayout.cpp.
class TFormVersionDialog : public TForm {
public:
    explicit TFormVersionDialog(TComponent* owner);

    TLabel* LabelProductName = nullptr;
    TLabel* LabelVersion = nullptr;
    TLabel* LabelCopyright = nullptr;
    TLabel* LabelComments = nullptr;
    TPanel* PanelIcon = nullptr;
    TPanel* PanelHotLink = nullptr;
    TImage* Image = nullptr;
    TButton* ButtonOK = nullptr;
    TBevel* Bevel1 = nullptr;
    TBevel* Bevel2 = nullptr;
    // Made by FormCreate, not by the layout.
    TLinkLabel* LinkLabel1 = nullptr;
    TLinkLabel* LinkLabel2 = nullptr;

    void FormCreate(TObject* sender);
    void ButtonOKClick(TObject* sender);

private:
    void CreateLayout();
};
