#pragma once
// Labels, buttons, edit boxes and group boxes.
#include "platform/ui/Forms.h"

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout l);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    // Opaque labels paint their Color behind the text.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    // With it off, "&" is shown as it is instead of marking an access key.
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool v);
    bool WordWrap() const { return wordWrap_; }
    // Tells screen readers that the caption is news, though its text may be the one it had.
    void AnnounceCaption() { Changed(TChange::Announce); }

private:
    TAlignment alignment_ = TAlignment::taLeftJustify;
    TTextLayout layout_ = TTextLayout::tlTop;
    bool autoSize_ = true;
    bool transparent_ = false;
    bool showAccelChar_ = true;
    bool wordWrap_ = false;
};

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);
    // Clicking a button with a ModalResult ends its modal form with that result.
    TModalResult ModalResult = mrNone;
    bool Default = false;
    bool Cancel = false;
    void Click() override;
};

enum class TImeMode { imDontCare, imClose, imOpen };

class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    // The edit's text is its caption; the realisation writes back what the user types.
    const AnsiString& Text() const { return Caption(); }
    void SetText(std::string_view text) { SetCaption(text); }
    TImeMode ImeMode = TImeMode::imDontCare;
};

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);
};
