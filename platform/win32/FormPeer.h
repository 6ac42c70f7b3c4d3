#pragma once
// A form's window: frame, menu bar, icons, placement on the screens, activation and the focus
// inside it, the tooltip its hints show in; and the list of the program's form windows.
#include "platform/win32/ContainerPeer.h"

#include <vector>

class TFormPeer : public TContainerPeer {
public:
    explicit TFormPeer(TCustomForm& form);
    ~TFormPeer() override;
    TCustomForm& Form() const { return static_cast<TCustomForm&>(Control()); }
    void Create();
    // Where the form opens the first time it is shown: centred or where the program put it,
    // but never entirely off the screens.
    void PlaceOnce();
    void Show(bool activate);
    void HideWindow();
    HWND HintWindow(bool make) override { return make ? ToolTip() : tooltip_; }
    // Frame and menu bar included, in screen pixels.
    TSize OuterSize() const;
    void FocusFirst();

    // The form whose window this is; null for any other window.
    static TFormPeer* FromWindow(HWND window);
    // Disables every enabled top-level window of the program except `except`; returns them.
    static std::vector<HWND> DisableForms(HWND except);
    static void EnableForms(const std::vector<HWND>& windows);
    // The window message boxes belong to when no form is named: the active one of the program.
    static HWND ActiveWindow();
    // Drops what the GDI cache keeps for dpis that no form's window has now.
    static void TrimDpiCaches();

protected:
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void ApplyBounds() override;
    void ApplyVisible() override;

private:
    // Made at its first use: most windows never show a hint, and the start needs none.
    HWND ToolTip();
    DWORD Style() const;
    DWORD ExStyle() const;
    SIZE FrameSize() const;
    void StoreBounds();
    // Sets the form's place for a window of this outer size (PlaceOnce's rule).
    void Place(const TSize& outer);
    void AttachIcons(int dpi);
    void Activated(bool active);
    bool ClickButton(bool isDefault);

    TMenuHandle menu_;
    HWND tooltip_ = nullptr;
    HWND focus_ = nullptr;
    bool placed_ = false;
    bool keepFrame_ = false; // while a dpi change lays out the inside
};

// The outer size a form has or would have, frame and menu bar included.
TSize FormOuterSize(const TCustomForm& form);
