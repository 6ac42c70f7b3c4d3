#pragma once
// The control model: bounds, texts, colours, fonts, hints, parents and pointer input, in plain C++.
// A realisation (real windows or the headless one for tests) attaches a peer to the controls it
// shows; setters tell the peer what changed.
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ControlIndex.h"
#include "platform/ui/Event.h"
#include "platform/ui/Graphics.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class TWinControl;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64
};
using TShiftState = unsigned;

using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crHandPoint = -21;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TTextLayout { tlTop, tlCenter, tlBottom };

using TNotifyEvent = TEvent<void(TObject* sender)>;
using TMouseEvent = TEvent<void(TObject* sender, TMouseButton, TShiftState, int x, int y)>;
using TMouseMoveEvent = TEvent<void(TObject* sender, TShiftState, int x, int y)>;

// What a setter changed, so a peer updates only that. Children: a container's navigable
// windowless children were made anew.
enum class TChange {
    Bounds,
    Text,
    Visible,
    Enabled,
    Color,
    Font,
    Hint,
    Cursor,
    Content,
    Style,
    Focus,
    Children,
    // Screen readers are to read the control's name again: a choice set it, even to the same text.
    Announce
};

// Keys, numbered as Windows numbers them.
enum TKey : unsigned short {
    vkReturn = 0x0D,
    vkEscape = 0x1B,
    vkSpace = 0x20,
    vkPrior = 0x21,
    vkNext = 0x22,
    vkEnd = 0x23,
    vkHome = 0x24,
    vkLeft = 0x25,
    vkUp = 0x26,
    vkRight = 0x27,
    vkDown = 0x28,
    vkApps = 0x5D,
    vkF10 = 0x79,
};

class TControlPeer {
public:
    virtual ~TControlPeer() = default;
    virtual void Changed(TChange what) = 0;
    // The native window (an HWND on Windows), for requests that need an owner; null headless.
    virtual void* NativeHandle() const { return nullptr; }
};

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    bool operator==(const TRect&) const = default;
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    // Bounds in the parent's client coordinates, 64-bit safe for any 32-bit position.
    bool ContainsPoint(int x, int y) const;
    TArea BoundsArea() const {
        return {left_, top_, static_cast<long long>(left_) + width_, static_cast<long long>(top_) + height_};
    }
    // The device pixels of its parent at `dpi` that the control surely paints over with solid
    // colour (empty if none): what lies under it there need not be painted.
    virtual TOpaque OpaqueArea(int /*dpi*/) const { return {}; }

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    // Visible itself and every parent up to a form.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);

    const AnsiString& Caption() const;
    void SetCaption(std::string_view text);

    TColor Color() const { return extras_ ? extras_->color : clBtnFace; }
    void SetColor(TColor c);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v);
    // The colour the control paints with: its own or, with ParentColor, the parent's.
    TColor EffectiveColor() const;

    // Writing through the non-const form gives the control a font of its own to change.
    TFont& Font() { return Extras().font; }
    const TFont& Font() const;
    // With ParentFont the control's font follows its parent's until the control's own is set.
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);
    const TFont& EffectiveFont() const;

    const AnsiString& Hint() const { return hint_; }
    void SetHint(AnsiString hint);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool v);
    bool EffectiveShowHint() const;

    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor c);

    // The overridable steps of pointer input; the defaults fire the events.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    virtual void MouseEnter();
    virtual void MouseLeave();

    // The events, to set: `control.OnClick() = handler`.
    TMouseEvent& OnMouseDown() { return Extras().onMouseDown; }
    TMouseEvent& OnMouseUp() { return Extras().onMouseUp; }
    TMouseMoveEvent& OnMouseMove() { return Extras().onMouseMove; }
    TNotifyEvent& OnClick() { return Extras().onClick; }
    TNotifyEvent& OnDblClick() { return Extras().onDblClick; }
    TNotifyEvent& OnMouseEnter() { return Extras().onMouseEnter; }
    TNotifyEvent& OnMouseLeave() { return Extras().onMouseLeave; }
    // True once any event, the caption, the font or the colour was written or a peer attached: what
    // a control costs beyond itself.
    bool HasExtras() const { return extras_ != nullptr; }

    TControlPeer* Peer() const { return extras_ ? extras_->peer.get() : nullptr; }
    // The native window of this control or of the nearest parent that has one.
    void* NativeWindow() const;
    void SetPeer(std::unique_ptr<TControlPeer> peer);
    // Forget the peer without telling it anything (its window is already gone).
    std::unique_ptr<TControlPeer> TakePeer() { return extras_ ? std::move(extras_->peer) : nullptr; }

    virtual bool IsWindowed() const { return false; }

protected:
    void Changed(TChange what);
    virtual void ParentFontChanged();
    // parentChanged: the parent's font has just changed.
    void SyncParentFont(bool parentChanged = false);

private:
    friend class TWinControl;
    // What most controls leave as it was made, kept apart and made on the first write: a map holds
    // thousands of markers with no event, caption, font, colour or window of their own. Without it
    // the caption is empty, the font the default one, the colour clBtnFace, no event has a handler
    // and there is no peer.
    struct TExtras {
        TMouseEvent onMouseDown;
        TMouseEvent onMouseUp;
        TMouseMoveEvent onMouseMove;
        TNotifyEvent onClick;
        TNotifyEvent onDblClick;
        TNotifyEvent onMouseEnter;
        TNotifyEvent onMouseLeave;
        AnsiString caption;
        TFont font;
        TColor color = clBtnFace;
        std::unique_ptr<TControlPeer> peer;
    };
    TExtras& Extras() {
        if (!extras_) MakeExtras();
        return *extras_;
    }
    void MakeExtras();
    // Gives the control a font of its own when the one it reads is not the default.
    void KeepFont();
    // What its parent keeps of it for the grid of buckets.
    TChildPlace Place() const { return {left_, top_, width_ > height_ ? width_ : height_, IsWindowed()}; }

    // Widest first and the flags in one byte at the end: no padding between members.
    TWinControl* parent_ = nullptr;
    std::size_t parentIndex_ = 0;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TCursor cursor_ = crDefault;
    AnsiString hint_;
    std::unique_ptr<TExtras> extras_;
    bool visible_ : 1 = true;
    bool enabled_ : 1 = true;
    bool parentColor_ : 1 = false;
    bool parentFont_ : 1 = true;
    bool syncingFont_ : 1 = false;
    bool showHint_ : 1 = false;
    bool parentShowHint_ : 1 = true;
};

class TGraphicControl : public TControl {
public:
    using TControl::TControl;
};

enum class TDirection { Left, Up, Right, Down };

// The windowless children of a container that the keyboard and accessibility clients reach, in
// reading order, and what choosing one does. The container's owner decides which they are.
class TChildNavigator {
public:
    virtual ~TChildNavigator() = default;
    virtual int Count() const = 0;
    virtual TControl* Child(int index) const = 0;
    // -1 for a control that is not one of them.
    virtual int IndexOf(const TControl& child) const = 0;
    // The child the keyboard rests on; -1 for none.
    virtual int Focused() const = 0;
    virtual void SetFocused(int index) = 0;
    virtual bool Focusable(int index) const = 0;
    virtual bool Selected(int index) const = 0;
    virtual AnsiString Description(int index) const = 0;
    // What the child shows that changes by itself (a clock); empty for none.
    virtual AnsiString Value(int /*index*/) const { return AnsiString(); }
    // What choosing the child does, in words; empty when it does nothing.
    virtual AnsiString DefaultAction(int index) const = 0;
    virtual void DoDefaultAction(int index) = 0;
    // A key while the container has the keyboard focus; true when it was used.
    virtual bool KeyDown(unsigned short key, TShiftState shift) = 0;
    // A typed character (Shift-JIS, one or two bytes) at `ms` on the message clock.
    virtual bool KeyPress(std::string_view /*character*/, std::uint32_t /*ms*/) { return false; }
    // A keyboard cursor of the navigator's own: a vertical line over the container, in client
    // coordinates; empty when there is none.
    virtual TRect CursorLine() const { return {}; }
    // The child an arrow in that direction goes to from `index`; -1 for none.
    virtual int InDirection(int /*index*/, TDirection /*direction*/) const { return -1; }
    // The keyboard came to the container by Tab or Shift+Tab (or stayed there, its window's one
    // tab stop).
    virtual void TabbedTo() {}
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    bool IsWindowed() const override { return true; }

    int ControlCount() const { return static_cast<int>(controls_.size() - holes_); }
    // Children from the bottom of the stack to the top (later ones paint over earlier ones).
    template <class F> void ForEachControl(F&& f) const {
        for (std::size_t i = 0; i < controls_.size(); ++i)
            if (controls_[i]) f(controls_[i]);
    }
    // The topmost visible, enabled windowless child under a point of the client area.
    TControl* ControlAtPos(int x, int y) const;
    // The visible windowless children without a window of their own that meet an area of the
    // client, bottom of the stack first: what a repaint of that area draws. A child wholly
    // hidden there by opaque children above it, shown at `dpi`, is left out.
    void PaintOrder(const TArea& area, std::vector<TControl*>& out, int dpi = kPixelsPerInch) const;
    // The windowless children outward from a point, for a nearest-neighbour search (see
    // TControlIndex::Around); with few children, all of them in stack order.
    void ChildrenAround(long long x, long long y, const TArea& region,
                        const TControlIndex::TRingVisitor& visitor) const;
    // Children looked at by hit tests and paint orders so far: their cost, for measurement.
    std::uint64_t ControlsVisited() const { return visited_; }

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int v) { tabOrder_ = v; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v) { tabStop_ = v; }

    // Pointer input from the realisation, in this control's client coordinates. A windowless
    // child under the pointer takes it; a press captures the pointer until the release. Every
    // handler runs guarded: an exception reaches the application's error box.
    void DispatchMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void DispatchMouseMove(TShiftState shift, int x, int y);
    void DispatchMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void DispatchDblClick(int x, int y);
    void DispatchMouseLeave();
    // The control the pointer was last over (this control or a windowless child).
    TControl* HotControl() const { return hot_; }

    // Keyboard and accessibility access to the windowless children; not owned.
    TChildNavigator* Navigator() const { return navigator_; }
    void SetNavigator(TChildNavigator* navigator) { navigator_ = navigator; }
    // From the navigator: the focused child moved (Focus) or the children were made anew (Children).
    void NavigatorChanged(TChange what) { Changed(what); }
    // A key from the realisation while this control has the focus, for the navigator if there is
    // one, else for KeyDown; run guarded. True when used.
    bool DispatchKeyDown(unsigned short key, TShiftState shift);
    virtual bool KeyDown(unsigned short /*key*/, TShiftState /*shift*/) { return false; }
    // What accessibility clients call this control.
    AnsiString AccessibleName;

    // A windowless child changed: the realisation repaints its area.
    std::function<void(TControl& child, TChange what)> OnChildChanged;

protected:
    void ParentFontChanged() override;

private:
    friend class TControl;
    void InsertControl(TControl* c);
    void RemoveControl(TControl* c);
    void SetHot(TControl* c);
    TControl* Target(int x, int y);
    // The bucket grid, for containers with more children than a walk over them all should visit.
    TControlIndex* Index() const;
    void TopDown(const TArea& area, const TControlIndex::TVisitor& visitor) const;

    std::vector<TControl*> controls_;
    std::vector<TChildPlace> places_; // one per entry of controls_
    std::size_t holes_ = 0;
    mutable std::unique_ptr<TControlIndex> index_;
    mutable std::uint64_t visited_ = 0;
    TControl* captured_ = nullptr;
    TMouseButton capturedButton_ = TMouseButton::mbLeft;
    TControl* hot_ = nullptr;
    TControl* pending_ = nullptr;
    int tabOrder_ = 0;
    bool tabStop_ = false;
    TChildNavigator* navigator_ = nullptr;
};

// Runs an event handler of `sender` (the control, menu item or timer whose event it is); an exception
// that leaves it is shown by the application's error box. Its form is not freed meanwhile.
void GuardedCall(TComponent* sender, const std::function<void()>& handler);

// The checked conversion of a sender to a control class.
template <class T> T* CheckedCast(TObject* sender);

template <class T> T* CheckedCast(TObject* sender) {
    if (sender == nullptr) return nullptr;
    if (auto* t = dynamic_cast<T*>(sender)) return t;
    throw EInvalidCast(Msg::kInvalidCast);
}
