#include "mylib/versioninformation/VersionInformation.h"

#include "platform/rtl/CommaText.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/VersionService.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr const char* kUnitName = "mylib/versioninformation/VersionInformation";
constexpr const char* kAssertionFailed = "アサーションに失敗しました";
constexpr const char* kStringTable = "\\StringFileInfo\\041103A4\\";

// Its only caller is GetVersionValue, whose catch-all turns the exception into an empty result, so
// the message does not reach that method's callers.
[[noreturn]] void AssertionFailed(int line) {
    throw EAssertionFailed(Format(Msg::kAssertion, {std::string_view(kAssertionFailed),
                                                    std::string_view(kUnitName), std::int64_t{line}}));
}

// A backslash byte, not the second byte of a double-byte character such as "ソ".
bool HoldsBackslash(const AnsiString& text) {
    // "ソ" is the bytes 0x83 0x5C, and 0x5C is also the backslash; skipping the byte after each
    // lead byte keeps such a key from being refused.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsLeadByte932(static_cast<unsigned char>(text[i])))
            ++i;
        else if (text[i] == '\\')
            return true;
    }
    return false;
}

// The part unchanged when longer than width, else as a number zero-filled to width digits.
AnsiString Padded(const AnsiString& part, std::size_t width) {
    // With width 4, "113" becomes "0113" and "12345" comes back as it is. A longer part does not
    // go through StrToInt, so only parts of at most width bytes are checked to be numbers.
    if (part.size() > width) return part;
    return FormatZeroPadded(StrToInt(part), static_cast<int>(width));
}

} // namespace

TFileVersionInfo::TFileVersionInfo(TComponent* owner) : TComponent(owner) {}

void TFileVersionInfo::SetFullPath(const AnsiString& value) {
    // Both forms of the path must be set before Refresh, because the lookups open file_ and not
    // the text.
    fullPath_ = value;
    file_ = AnsiToPath(value);
    Refresh();
}

void TFileVersionInfo::SetFullPath(const TPath& value) {
    fullPath_ = PathToAnsi(value);
    file_ = value;
    Refresh();
}

void TFileVersionInfo::Refresh() {
    // Pairs each resource key with the field that receives it, so a new string needs one more row
    // here as well as its field and getter.
    static const struct {
        const char* Key;
        AnsiString TFileVersionInfo::*Field;
    } kKeys[] = {
        {"Comments", &TFileVersionInfo::comments_},
        {"CompanyName", &TFileVersionInfo::companyName_},
        {"FileVersion", &TFileVersionInfo::fileVersion_},
        {"FileDescription", &TFileVersionInfo::fileDescription_},
        {"InternalName", &TFileVersionInfo::internalName_},
        {"LegalTrademarks", &TFileVersionInfo::legalTrademarks_},
        {"LegalCopyright", &TFileVersionInfo::legalCopyright_},
        {"OriginalFilename", &TFileVersionInfo::originalFilename_},
        {"PrivateBuild", &TFileVersionInfo::privateBuild_},
        {"ProductName", &TFileVersionInfo::productName_},
        {"ProductVersion", &TFileVersionInfo::productVersion_},
        {"SpecialBuild", &TFileVersionInfo::specialBuild_},
    };
    // Each pass loads the version data from the file anew; a key that is absent empties its field,
    // so no text of the previous file stays behind.
    for (const auto& k : kKeys)
        this->*k.Field = GetVersionValue(k.Key);
    // A previous file's version must not survive a FileVersion that cannot be formatted.
    formattedVersion_.clear();
    formattedVersion_ = GetVersionString();
}

AnsiString TFileVersionInfo::GetVersionValue(const AnsiString& key) const noexcept {
    AnsiString result;
    try {
        if (HoldsBackslash(key)) return result;
        IVersionService& service = VersionService();
        // A size of zero means there is no version data to load, and takes the same way out as a
        // failed load.
        std::vector<std::byte> buffer(service.InfoSize(file_));
        if (buffer.empty() || !service.LoadInfo(file_, buffer)) AssertionFailed(__LINE__);
        AnsiString value;
        if (!service.QueryText(buffer, kStringTable + key, value)) AssertionFailed(__LINE__);
        // Cuts the value at its first null byte; without one, find gives npos and the whole value
        // is taken.
        result.assign(value, 0, value.find('\0'));
    } catch (...) {
        // Every failure of a lookup, out of memory included, reads as "no value".
        result.clear();
    }
    return result;
}

// The four parts are emptied first, so after an empty or short file version none of them still
// holds text from an earlier call.
AnsiString TFileVersionInfo::GetVersionString() {
    versionMajor_.clear();
    versionMinor_.clear();
    versionRelease_.clear();
    versionBuild_.clear();
    if (fileVersion_.empty()) return {};
    // ExtractStrings drops empty parts, so "1..2.3.4" also yields the four parts 1, 2, 3 and 4.
    const std::vector<AnsiString> parts = ExtractStrings(fileVersion_, '.');
    // Turns a missing part into an exception carrying its index: "2.6" stores major and minor,
    // then fails with index 2.
    auto part = [&parts](std::size_t index) -> const AnsiString& {
        if (index >= parts.size())
            throw EStringListError(Format(Msg::kListIndex, {static_cast<std::int64_t>(index)}));
        return parts[index];
    };
    // The fields keep the parts as written and the padding goes into locals, so the minor field
    // holds "6" where the formatted text has "06". Parts after the fourth are ignored.
    versionMajor_ = part(0);
    versionMinor_ = part(1);
    versionRelease_ = part(2);
    versionBuild_ = part(3);
    const AnsiString minor = Padded(versionMinor_, 2);
    const AnsiString release = Padded(versionRelease_, 2);
    const AnsiString build = Padded(versionBuild_, 4);
    return versionMajor_ + "." + minor + "." + release + "." + build;
}

namespace {

// Serves as the dialog's deleter: Free runs BeforeDestruction while the object is still whole,
// which a plain delete would leave out.
void FreeObject(TObject* object) {
    object->Free();
}

// Puts a line's text and settings on its label; the font starts as the dialog's, so its
// character set stays.
void ApplyLine(TLabel& label, const TPropertyList& settings, AnsiString text) {
    label.SetCaption(std::move(text));
    TFont& font = label.Font();
    // Assign copies the whole font, so it has to come before the setters below or it would
    // overwrite them.
    font.Assign(label.EffectiveFont());
    label.SetParentFont(false);
    font.SetName(settings.FontName);
    font.SetSize(settings.FontSize);
    font.SetColor(settings.FontColor);
    font.SetStyle(settings.FontStyles);
    label.SetAlignment(settings.Alignment);
    label.SetLayout(settings.Layout);
}

void ApplyLink(TLinkLabel& label, const THotLink& link) {
    // A TLinkLabel with an empty FileName would use its caption as the target; hiding it here
    // means a shown link has a target of its own.
    label.SetVisible(!link.FileName.empty());
    label.SetCaption(link.Caption);
    label.FileName = link.FileName;
}

} // namespace

TVersionInformation::TVersionInformation(TComponent* owner) : TFileVersionInfo(owner) {
    // Without an Application the path is empty. The file is read during construction, so whatever
    // GetVersionString throws also leaves this constructor.
    SetFullPath(Application ? Application->ExeName : TPath());
    dialogProductName_.FontSize = 18;
    dialogProductName_.FontColor = clNavy;
    dialogProductName_.FontStyles = fsBold;
    dialogCopyright_.FontStyles = fsUnderline;
    dialogCopyright_.Alignment = TAlignment::taCenter;
}

bool TVersionInformation::Execute() {
    // Application owns the dialog, yet the unique_ptr frees it on return and on an exception; the
    // component destructor then takes it off the owner's list, so it is not freed a second time.
    std::unique_ptr<TFormVersionDialog, decltype(&FreeObject)> dialog(new TFormVersionDialog(Application),
                                                                      &FreeObject);
    // The reader runs only when AutoFilling is set; a version line with a fixed caption therefore
    // never calls GetVersionString and cannot fail on a malformed file version.
    auto text = [](const TPropertyList& settings, auto read) {
        return settings.AutoFilling ? AnsiString(read()) : settings.Caption;
    };
    ApplyLine(*dialog->LabelProductName, dialogProductName_,
              text(dialogProductName_, [this] { return GetVersionValue("ProductName"); }));
    ApplyLine(*dialog->LabelVersion, dialogVersion_,
              text(dialogVersion_, [this] { return "version " + GetVersionString(); }));
    ApplyLine(*dialog->LabelCopyright, dialogCopyright_,
              text(dialogCopyright_, [this] { return GetVersionValue("LegalCopyright"); }));
    ApplyLine(*dialog->LabelComments, dialogComments_,
              text(dialogComments_, [this] { return GetVersionValue("Comments"); }));
    ApplyLink(*dialog->LinkLabel1, hotLink1_);
    ApplyLink(*dialog->LinkLabel2, hotLink2_);
    return dialog->ShowModal() == mrOk;
}
