#include "platform/ui/Controls.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {
const TFont& DefaultFont() {
    static const TFont font;
    return font;
}
const AnsiString kNoText;
} // namespace

TControl::TControl(TComponent* owner) : TComponent(owner) {}

void TControl::MakeExtras() {
    // Its font starts as the one it reads now, so making the block changes nothing.
    const TFont& now = std::as_const(*this).Font();
    auto extras = std::make_unique<TExtras>();
    extras->font.Assign(now);
    extras_ = std::move(extras);
    extras_->font.SetChangeHandler(
        [](void* control) {
            auto* self = static_cast<TControl*>(control);
            if (!self->syncingFont_) self->parentFont_ = false;
            self->Changed(TChange::Font);
            self->ParentFontChanged();
        },
        this);
}

const AnsiString& TControl::Caption() const {
    return extras_ ? extras_->caption : kNoText;
}

const TFont& TControl::Font() const {
    if (extras_) return extras_->font;
    if (parentFont_ && parent_) return std::as_const(*parent_).Font();
    return DefaultFont();
}

TControl::~TControl() {
    if (extras_) extras_->peer.reset();
    if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    // A control keeps the font it followed when it leaves its parent.
    if (parent_ && parentFont_) KeepFont();
    if (parent_) parent_->RemoveControl(this);
    if (parent) parent->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (parent_) {
        parent_->places_[parentIndex_] = Place();
        if (parent_->index_) parent_->index_->Invalidate();
    }
    Changed(TChange::Bounds);
}

bool TControl::ContainsPoint(int x, int y) const {
    std::int64_t l = left_, t = top_;
    return x >= l && x < l + width_ && y >= t && y < t + height_;
}

void TControl::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    Changed(TChange::Visible);
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

void TControl::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    Changed(TChange::Enabled);
}

void TControl::SetCaption(std::string_view text) {
    // Compared first: the clocks set their texts five times a second, changed once a second.
    if (text == Caption()) return;
    Extras().caption.assign(text);
    Changed(TChange::Text);
}

void TControl::SetColor(TColor c) {
    parentColor_ = false;
    if (c == Color()) return;
    Extras().color = c;
    Changed(TChange::Color);
}

void TControl::SetParentColor(bool v) {
    if (v == parentColor_) return;
    parentColor_ = v;
    Changed(TChange::Color);
}

TColor TControl::EffectiveColor() const {
    const TControl* c = this;
    while (c->parentColor_ && c->parent_)
        c = c->parent_;
    return c->Color();
}

void TControl::KeepFont() {
    if (!extras_ && !(std::as_const(*this).Font() == DefaultFont())) MakeExtras();
}

void TControl::SetParentFont(bool v) {
    if (v == parentFont_) return;
    // Off: the control keeps the font it had from its parent.
    if (!v) KeepFont();
    parentFont_ = v;
    SyncParentFont();
}

void TControl::SyncParentFont(bool parentChanged) {
    if (!parentFont_ || !parent_) return;
    if (extras_) {
        syncingFont_ = true;
        extras_->font.Assign(std::as_const(*parent_).Font());
        syncingFont_ = false;
        return;
    }
    // Without a font of its own the control reads its parent's: only say it changed. Before, it
    // read the default one (no parent, or ParentFont off).
    if (parentChanged || !(std::as_const(*parent_).Font() == DefaultFont())) {
        Changed(TChange::Font);
        ParentFontChanged();
    }
}

const TFont& TControl::EffectiveFont() const {
    return Font();
}

void TControl::ParentFontChanged() {}

void TControl::SetHint(AnsiString hint) {
    if (hint == hint_) return;
    hint_ = std::move(hint);
    Changed(TChange::Hint);
}

void TControl::SetShowHint(bool v) {
    parentShowHint_ = false;
    if (v == showHint_) return;
    showHint_ = v;
    Changed(TChange::Hint);
}

void TControl::SetParentShowHint(bool v) {
    if (v == parentShowHint_) return;
    parentShowHint_ = v;
    Changed(TChange::Hint);
}

bool TControl::EffectiveShowHint() const {
    const TControl* c = this;
    while (c->parentShowHint_ && c->parent_)
        c = c->parent_;
    return c->showHint_;
}

void TControl::SetCursor(TCursor c) {
    if (c == cursor_) return;
    cursor_ = c;
    Changed(TChange::Cursor);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (extras_ && extras_->onMouseDown) extras_->onMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (extras_ && extras_->onMouseMove) extras_->onMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (extras_ && extras_->onMouseUp) extras_->onMouseUp(this, button, shift, x, y);
}

void TControl::Click() {
    if (extras_ && extras_->onClick) extras_->onClick(this);
}

void TControl::DblClick() {
    if (extras_ && extras_->onDblClick) extras_->onDblClick(this);
}

void TControl::MouseEnter() {
    if (extras_ && extras_->onMouseEnter) extras_->onMouseEnter(this);
}

void TControl::MouseLeave() {
    if (extras_ && extras_->onMouseLeave) extras_->onMouseLeave(this);
}

void* TControl::NativeWindow() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (TControlPeer* peer = c->Peer())
            if (void* h = peer->NativeHandle()) return h;
    return nullptr;
}

void TControl::SetPeer(std::unique_ptr<TControlPeer> peer) {
    if (peer || extras_) Extras().peer = std::move(peer);
}

void TControl::Changed(TChange what) {
    if (TControlPeer* peer = Peer()) {
        peer->Changed(what);
    } else if (parent_ && parent_->OnChildChanged) {
        parent_->OnChildChanged(*this, what);
    }
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Children that other owners still hold lose their parent, not their life.
    for (TControl* c : controls_)
        if (c) c->parent_ = nullptr;
    controls_.clear();
}

void TWinControl::InsertControl(TControl* c) {
    c->parent_ = this;
    c->parentIndex_ = controls_.size();
    controls_.push_back(c);
    places_.push_back(c->Place());
    if (index_) index_->Invalidate();
    c->SyncParentFont();
    c->Changed(TChange::Visible);
}

void TWinControl::RemoveControl(TControl* c) {
    if (c->parent_ != this) return;
    if (hot_ == c) hot_ = nullptr;
    if (captured_ == c) captured_ = nullptr;
    if (pending_ == c) pending_ = nullptr;
    if (OnChildChanged && !c->IsWindowed()) OnChildChanged(*c, TChange::Visible);
    c->parent_ = nullptr;
    if (index_) index_->Invalidate();
    // The places close up with the list: each goes where its child goes, never after it.
    RemoveFromHoledList(controls_, holes_, c->parentIndex_, [this](TControl* k, std::size_t index) {
        places_[index] = places_[k->parentIndex_];
        k->parentIndex_ = index;
    });
    places_.resize(controls_.size());
    ShrinkIfMostlyEmpty(places_);
}

void TWinControl::ParentFontChanged() {
    for (TControl* c : controls_)
        if (c) c->SyncParentFont(true);
}

namespace {
// Up to this many children a walk over them all is as cheap as the grid.
constexpr int kWalkUpTo = 64;

// Which pixels of an area are already painted over, so that children wholly hidden are skipped.
// Which pixels of an area are already painted over, so that children wholly hidden are skipped.
// 32-bit words: 64-bit arithmetic is library calls on a 32-bit target.
class TCoverage {
public:
    explicit TCoverage(const TArea& area) : area_(area) {
        const long long w = area.Right - area.Left, h = area.Bottom - area.Top;
        // Larger areas (a whole client far beyond any screen) are painted without the check.
        if (w <= 0 || h <= 0 || w * h > (1 << 22)) return;
        words_ = static_cast<unsigned>((w + 31) / 32);
        left_ = static_cast<unsigned>(w * h);
        bits_.assign(std::size_t{words_} * static_cast<std::size_t>(h), 0);
    }
    bool Full() const { return words_ && left_ == 0; }
    // Whether every pixel of r inside the area is covered already; with `add`, covers them too.
    bool Cover(const TArea& r, bool add);

private:
    TArea area_;
    unsigned words_ = 0, left_ = 0;
    std::vector<std::uint32_t> bits_;
};

bool TCoverage::Cover(const TArea& r, bool add) {
    if (!words_) return false;
    // Within the area every offset fits 32 bits.
    const unsigned l = static_cast<unsigned>(std::max(r.Left, area_.Left) - area_.Left);
    const unsigned t = static_cast<unsigned>(std::max(r.Top, area_.Top) - area_.Top);
    const long long right = std::min(r.Right, area_.Right) - area_.Left,
                    bottom = std::min(r.Bottom, area_.Bottom) - area_.Top;
    if (right <= l || bottom <= t) return true;
    bool covered = true;
    for (unsigned y = t; y < bottom; ++y) {
        std::uint32_t* row = bits_.data() + std::size_t{y} * words_;
        for (unsigned x = l; x < right;) {
            const unsigned word = x / 32, from = x % 32,
                           to = static_cast<unsigned>(std::min<long long>(32, right - word * 32));
            const std::uint32_t mask = (to == 32 ? ~0u : (1u << to) - 1) & ~((1u << from) - 1);
            covered = covered && (row[word] & mask) == mask;
            if (add) {
                for (std::uint32_t fresh = mask & ~row[word]; fresh; fresh &= fresh - 1)
                    --left_;
                row[word] |= mask;
            }
            x = word * 32 + to;
        }
    }
    return covered;
}

struct THit {
    int X, Y;
    TControl* Found;
    std::uint64_t* Visited;
    static bool Visit(void* context, TControl* c) {
        auto& h = *static_cast<THit*>(context);
        ++*h.Visited;
        if (c->Visible() && c->Enabled() && c->ContainsPoint(h.X, h.Y)) h.Found = c;
        return h.Found == nullptr;
    }
};

// What is covered is counted in device pixels: at a fractional scale a logical pixel is one
// device pixel here and two there, and a child may cover some of them only.
struct TPaintWalk {
    TArea Area;
    int Dpi;
    TCoverage Cover;
    std::vector<TControl*>* Out;
    std::uint64_t* Visited;
    static bool Visit(void* context, TControl* c) {
        auto& p = *static_cast<TPaintWalk*>(context);
        ++*p.Visited;
        if (c->Peer() || !c->Visible()) return true;
        const TArea bounds = c->BoundsArea();
        if (!bounds.Meets(p.Area) || p.Covered(bounds)) return true;
        p.Out->push_back(c);
        const TOpaque opaque = c->OpaqueArea(p.Dpi);
        for (const TArea& part : opaque.Parts)
            p.Cover.Cover(part, true);
        return !p.Cover.Full();
    }
    static bool Hidden(void* context, const TArea& reach) {
        return static_cast<TPaintWalk*>(context)->Covered(reach);
    }
    // Whether every device pixel of a logical area is covered; at 96 dpi without a copy of it,
    // which costs a third of a walk over a million children.
    bool Covered(const TArea& logical) {
        return Dpi == kPixelsPerInch ? Cover.Cover(logical, false)
                                     : Cover.Cover(DeviceArea(logical, Dpi), false);
    }
};
} // namespace

TControlIndex* TWinControl::Index() const {
    if (ControlCount() <= kWalkUpTo) {
        index_.reset();
        return nullptr;
    }
    if (!index_) index_ = std::make_unique<TControlIndex>();
    if (index_->Stale()) index_->Rebuild(controls_, places_, Width(), Height());
    return index_.get();
}

// Hands the windowless children that may meet an area to a visitor, top of the stack first.
void TWinControl::TopDown(const TArea& area, const TControlIndex::TVisitor& visitor) const {
    if (TControlIndex* index = Index(); index && index->TopDown(controls_, area, visitor)) return;
    for (std::size_t i = controls_.size(); i-- > 0;) {
        TControl* c = controls_[i];
        if (c && !c->IsWindowed() && !visitor.Visit(visitor.Context, c)) return;
    }
}

void TWinControl::ChildrenAround(long long x, long long y, const TArea& region,
                                 const TControlIndex::TRingVisitor& visitor) const {
    if (TControlIndex* index = Index()) return index->Around(controls_, x, y, region, visitor);
    for (TControl* c : controls_)
        if (c && !c->IsWindowed() && !visitor.Visit(visitor.Context, c)) return;
}

TControl* TWinControl::ControlAtPos(int x, int y) const {
    THit hit{x, y, nullptr, &visited_};
    TopDown(TArea{x, y, x + 1LL, y + 1LL}, {THit::Visit, nullptr, &hit});
    return hit.Found;
}

void TWinControl::PaintOrder(const TArea& area, std::vector<TControl*>& out, int dpi) const {
    out.clear();
    TPaintWalk walk{area, dpi, TCoverage(DeviceArea(area, dpi)), &out, &visited_};
    TopDown(area, {TPaintWalk::Visit, TPaintWalk::Hidden, &walk});
    std::reverse(out.begin(), out.end());
}

TControl* TWinControl::Target(int x, int y) {
    TControl* c = ControlAtPos(x, y);
    return c ? c : this;
}

namespace {
// The point in the target's own coordinates; positions outside 32 bits are clamped.
int Relative(int p, int origin) {
    std::int64_t r = std::int64_t{p} - origin;
    if (r > INT32_MAX) return INT32_MAX;
    if (r < INT32_MIN) return INT32_MIN;
    return static_cast<int>(r);
}
} // namespace

void TWinControl::SetHot(TControl* c) {
    if (c == hot_) return;
    TControl* old = hot_;
    hot_ = c;
    if (old) GuardedCall(old, [old] { old->MouseLeave(); });
    // The leave handler may have freed the new control's parent chain; re-check.
    if (hot_ == c && c) GuardedCall(c, [c] { c->MouseEnter(); });
}

void TWinControl::DispatchMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TControl* t = Target(x, y);
    SetHot(t);
    captured_ = t;
    capturedButton_ = button;
    int ox = t == this ? 0 : t->Left(), oy = t == this ? 0 : t->Top();
    GuardedCall(t, [&] { t->MouseDown(button, shift, Relative(x, ox), Relative(y, oy)); });
}

void TWinControl::DispatchMouseMove(TShiftState shift, int x, int y) {
    TControl* t = captured_;
    if (!t) {
        t = Target(x, y);
        SetHot(t);
        if (hot_ != t) return;
    }
    int ox = t == this ? 0 : t->Left(), oy = t == this ? 0 : t->Top();
    GuardedCall(t, [&] { t->MouseMove(shift, Relative(x, ox), Relative(y, oy)); });
}

void TWinControl::DispatchMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TControl* t = captured_ ? captured_ : Target(x, y);
    bool wasCaptured = captured_ == t && capturedButton_ == button;
    if (captured_ && capturedButton_ == button) captured_ = nullptr;
    int ox = t == this ? 0 : t->Left(), oy = t == this ? 0 : t->Top();
    bool inside = t == this || t->ContainsPoint(x, y);
    pending_ = t;
    GuardedCall(t, [&] { t->MouseUp(button, shift, Relative(x, ox), Relative(y, oy)); });
    // RemoveControl clears pending_ when the handler freed the control.
    if (pending_ == t && wasCaptured && inside && button == TMouseButton::mbLeft)
        GuardedCall(t, [t] { t->Click(); });
    pending_ = nullptr;
}

void TWinControl::DispatchDblClick(int x, int y) {
    TControl* t = Target(x, y);
    GuardedCall(t, [t] { t->DblClick(); });
}

bool TWinControl::DispatchKeyDown(unsigned short key, TShiftState shift) {
    bool used = false;
    GuardedCall(this, [&] { used = navigator_ ? navigator_->KeyDown(key, shift) : KeyDown(key, shift); });
    return used;
}

void TWinControl::DispatchMouseLeave() {
    if (!captured_) SetHot(nullptr);
}
