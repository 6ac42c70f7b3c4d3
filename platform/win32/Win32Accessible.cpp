// IAccessible for what has no window of its own: the markers of the map (the navigator's
// children), and the accessible names of edits. oleacc, ole32 and oleaut32 are loaded from the
// system folder when a client first asks.
#include "platform/win32/Win32Accessible.h"

#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Peer.h"
#include "platform/win32/Win32Text.h"

#include <oleacc.h>

#include <atomic>

namespace {
struct TOle {
    decltype(&::LresultFromObject) LresultFromObject = nullptr;
    decltype(&::CreateStdAccessibleObject) CreateStdAccessibleObject = nullptr;
    decltype(&::SysAllocStringLen) SysAllocStringLen = nullptr;
    bool Ready = false;
};

template <class F> void Bind(F& f, HMODULE module, const char* name) {
    f = module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

const TOle& Ole() {
    static const TOle ole = [] {
        TOle o;
        HMODULE ole32 = SystemLibrary(L"ole32.dll");
        using TCoInitializeEx = HRESULT(WINAPI*)(void*, DWORD);
        TCoInitializeEx coInitializeEx = nullptr;
        Bind(coInitializeEx, ole32, "CoInitializeEx");
        // Handing an object to another process needs this thread in an apartment.
        if (!coInitializeEx) return o;
        const HRESULT init = coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(init) && init != RPC_E_CHANGED_MODE) return o;
        HMODULE oleacc = SystemLibrary(L"oleacc.dll");
        Bind(o.LresultFromObject, oleacc, "LresultFromObject");
        Bind(o.CreateStdAccessibleObject, oleacc, "CreateStdAccessibleObject");
        Bind(o.SysAllocStringLen, SystemLibrary(L"oleaut32.dll"), "SysAllocStringLen");
        o.Ready = o.LresultFromObject && o.CreateStdAccessibleObject && o.SysAllocStringLen;
        return o;
    }();
    return ole;
}

HRESULT Text(std::string_view text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    const std::wstring wide = WideFrom932(text);
    *out = Ole().SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

void SetI4(VARIANT* v, LONG value) {
    v->vt = VT_I4;
    v->lVal = value;
}

void SetEmpty(VARIANT* v) {
    v->vt = VT_EMPTY;
}

TDirection Direction(LONG navdir) {
    switch (navdir) {
    case NAVDIR_UP:
        return TDirection::Up;
    case NAVDIR_DOWN:
        return TDirection::Down;
    case NAVDIR_LEFT:
        return TDirection::Left;
    default:
        return TDirection::Right;
    }
}

// The reference count and the dispatch part that no client of ours needs.
template <class Self> class TAccessibleBase : public IAccessible {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete static_cast<Self*>(this);
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }
    // What none of ours has: a value, help, shortcuts, a selection of several, changes by the client.
    // An object whose window, row or children are gone fails these too, as it fails every call.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override {
        if (value) *value = nullptr;
        return Missing();
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        if (help) *help = nullptr;
        return Missing();
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return Missing();
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* keys) override {
        if (keys) *keys = nullptr;
        return Missing();
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (selection) SetEmpty(selection);
        return Missing();
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return Live() ? E_NOTIMPL : E_FAIL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return Live() ? E_NOTIMPL : E_FAIL; }
    virtual ~TAccessibleBase() = default;

protected:
    bool Live() const { return static_cast<const Self*>(this)->Alive(); }
    // What a member that none of ours has answers.
    HRESULT Missing() const { return Live() ? DISP_E_MEMBERNOTFOUND : E_FAIL; }

private:
    std::atomic<ULONG> refs_{1};
};

// A container's client area with its navigator's children as simple elements, child id = index + 1.
// It holds the window only: once the window or its navigator is gone every call fails.
class TContainerAccessible final : public TAccessibleBase<TContainerAccessible> {
public:
    explicit TContainerAccessible(HWND window) : window_(window) {}

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!Peer()) return E_FAIL;
        return Ole().CreateStdAccessibleObject(window_, OBJID_WINDOW, __uuidof(IDispatch),
                                               reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count) return E_POINTER;
        TChildNavigator* nav = Navigator();
        if (!nav) return E_FAIL;
        *count = nav->Count();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        int index;
        if (HRESULT r = Index(child, index); r != S_OK) return r;
        return index < 0 ? E_INVALIDARG : S_FALSE; // the children are simple elements
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        int index;
        if (HRESULT r = Index(child, index); r != S_OK) return r;
        if (index < 0) return Text(Container()->AccessibleName, name);
        TControl* c = Navigator()->Child(index);
        return Text(c ? c->Hint() : AnsiString(), name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        int index;
        if (HRESULT r = Index(child, index); r != S_OK) return r;
        return Text(index < 0 ? AnsiString() : Navigator()->Description(index), text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        int index;
        if (HRESULT r = Index(child, index); r != S_OK) return r;
        SetI4(role, index < 0 ? ROLE_SYSTEM_CLIENT : ROLE_SYSTEM_PUSHBUTTON);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        int index;
        if (HRESULT r = Index(child, index); r != S_OK) return r;
        const bool focused = GetFocus() == window_;
        LONG s = 0;
        if (index < 0) {
            s = STATE_SYSTEM_FOCUSABLE | (focused ? STATE_SYSTEM_FOCUSED : 0);
            if (!IsWindowVisible(window_)) s |= STATE_SYSTEM_INVISIBLE;
        } else {
            TChildNavigator* nav = Navigator();
            TControl* c = nav->Child(index);
            if (nav->Focusable(index)) s |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
            if (focused && nav->Focused() == index) s |= STATE_SYSTEM_FOCUSED;
            if (nav->Selected(index)) s |= STATE_SYSTEM_SELECTED;
            if (!c || !c->Showing()) s |= STATE_SYSTEM_INVISIBLE;
        }
        SetI4(state, s);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        SetEmpty(focus);
        TChildNavigator* nav = Navigator();
        if (!nav) return E_FAIL;
        if (GetFocus() != window_) return S_FALSE;
        SetI4(focus, nav->Focused() >= 0 ? nav->Focused() + 1 : CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        int index;
        if (HRESULT r = Index(child, index); r != S_OK) return r;
        return Text(index < 0 ? AnsiString() : Navigator()->DefaultAction(index), action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        int index;
        if (HRESULT r = Index(child, index); r != S_OK) return r;
        if (index < 0 || flags != SELFLAG_TAKEFOCUS) return E_NOTIMPL;
        if (!Navigator()->Focusable(index)) return E_INVALIDARG;
        SetFocus(window_);
        if (TChildNavigator* nav = Navigator()) nav->SetFocused(index);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        int index;
        if (HRESULT r = Index(child, index); r != S_OK) return r;
        RECT r{};
        if (index < 0) {
            GetClientRect(window_, &r);
        } else {
            TControl* c = Navigator()->Child(index);
            if (!c) return E_INVALIDARG;
            r = Peer()->Scale().Device(*c);
        }
        MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&r), 2);
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        SetEmpty(end);
        int index;
        if (HRESULT r = Index(start, index); r != S_OK) return r;
        TChildNavigator* nav = Navigator();
        const int count = nav->Count();
        int to = -2;
        if (index < 0 && direction == NAVDIR_FIRSTCHILD)
            to = 0;
        else if (index < 0 && direction == NAVDIR_LASTCHILD)
            to = count - 1;
        else if (index >= 0 && direction == NAVDIR_NEXT)
            to = index + 1;
        else if (index >= 0 && direction == NAVDIR_PREVIOUS)
            to = index - 1;
        else if (index >= 0 && direction >= NAVDIR_UP && direction <= NAVDIR_RIGHT)
            // By place, as the arrow keys move.
            to = nav->InDirection(index, Direction(direction));
        if (to == -2) return index < 0 ? DISP_E_MEMBERNOTFOUND : S_FALSE;
        if (to < 0 || to >= count) return S_FALSE;
        SetI4(end, to + 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        SetEmpty(hit);
        TWin32Peer* peer = Peer();
        TChildNavigator* nav = Navigator();
        if (!nav) return E_FAIL;
        POINT p{x, y};
        RECT client;
        ScreenToClient(window_, &p);
        GetClientRect(window_, &client);
        if (!PtInRect(&client, p)) return S_FALSE;
        const TScale& scale = peer->Scale();
        TControl* over = Container()->ControlAtPos(scale.Logical(p.x), scale.Logical(p.y));
        const int index = over ? nav->IndexOf(*over) : -1;
        SetI4(hit, index >= 0 ? index + 1 : CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        int index;
        if (HRESULT r = Index(child, index); r != S_OK) return r;
        if (index < 0 || Navigator()->DefaultAction(index).empty()) return DISP_E_MEMBERNOTFOUND;
        GuardedCall(Container(), [this, index] {
            if (TChildNavigator* nav = Navigator()) nav->DoDefaultAction(index);
        });
        return S_OK;
    }

    bool Alive() const { return Navigator() != nullptr; }

private:
    TWin32Peer* Peer() const { return IsWindow(window_) ? TWin32Peer::FromHandle(window_) : nullptr; }
    TWinControl* Container() const {
        TWin32Peer* peer = Peer();
        return peer ? dynamic_cast<TWinControl*>(&peer->Control()) : nullptr;
    }
    TChildNavigator* Navigator() const {
        TWinControl* container = Container();
        return container ? container->Navigator() : nullptr;
    }
    // index -1 for the object itself; S_OK only for a live object and a child it has.
    HRESULT Index(const VARIANT& child, int& index) const {
        index = -1;
        TChildNavigator* nav = Navigator();
        if (!nav) return E_FAIL;
        if (child.vt != VT_I4) return E_INVALIDARG;
        if (child.lVal == CHILDID_SELF) return S_OK;
        if (child.lVal < 1 || child.lVal > nav->Count()) return E_INVALIDARG;
        index = static_cast<int>(child.lVal - 1);
        return S_OK;
    }

    HWND window_;
};

// The system's own object for a window, with the name its control gives it.
class TNamedAccessible final : public TAccessibleBase<TNamedAccessible> {
public:
    TNamedAccessible(HWND window, IAccessible* inner) : window_(window), inner_(inner) {}
    ~TNamedAccessible() override { inner_->Release(); }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
            auto* peer = IsWindow(window_) ? TWin32Peer::FromHandle(window_) : nullptr;
            auto* control = peer ? dynamic_cast<TWinControl*>(&peer->Control()) : nullptr;
            if (control && !control->AccessibleName.empty()) return Text(control->AccessibleName, name);
        }
        return inner_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** p) override { return inner_->get_accParent(p); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* n) override { return inner_->get_accChildCount(n); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT c, IDispatch** p) override {
        return inner_->get_accChild(c, p);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT c, BSTR* v) override { return inner_->get_accValue(c, v); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT c, BSTR* d) override {
        return inner_->get_accDescription(c, d);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT c, VARIANT* r) override {
        return inner_->get_accRole(c, r);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT c, VARIANT* s) override {
        return inner_->get_accState(c, s);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT c, BSTR* h) override { return inner_->get_accHelp(c, h); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* f, VARIANT c, LONG* t) override {
        return inner_->get_accHelpTopic(f, c, t);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT c, BSTR* k) override {
        return inner_->get_accKeyboardShortcut(c, k);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* f) override { return inner_->get_accFocus(f); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* s) override { return inner_->get_accSelection(s); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT c, BSTR* a) override {
        return inner_->get_accDefaultAction(c, a);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG f, VARIANT c) override { return inner_->accSelect(f, c); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* l, LONG* t, LONG* w, LONG* h, VARIANT c) override {
        return inner_->accLocation(l, t, w, h, c);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG d, VARIANT s, VARIANT* e) override {
        return inner_->accNavigate(d, s, e);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* h) override {
        return inner_->accHitTest(x, y, h);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT c) override { return inner_->accDoDefaultAction(c); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT c, BSTR n) override { return inner_->put_accName(c, n); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT c, BSTR v) override { return inner_->put_accValue(c, v); }
    // Every call goes to the system's object, which knows when its window is gone.
    bool Alive() const { return true; }

private:
    HWND window_;
    IAccessible* inner_;
};

// The grid (row_ -1) or one of its rows. Ids of the grid: 1..rows for the rows, then one per cell
// (GridCellChildId); of a row: 1..columns for its cells.
class TGridAccessible final : public TAccessibleBase<TGridAccessible> {
public:
    TGridAccessible(HWND window, int row) : window_(window), row_(row) {}

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!Alive()) return E_FAIL;
        if (row_ >= 0) {
            *parent = new TGridAccessible(window_, -1);
            return S_OK;
        }
        return Ole().CreateStdAccessibleObject(window_, OBJID_WINDOW, __uuidof(IDispatch),
                                               reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        if (!Alive()) return E_FAIL;
        TAccessibleGridView* peer = Peer();
        *count = row_ < 0 ? peer->Grid().RowCount() : peer->Grid().ColCount();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        TPart part;
        if (HRESULT r = Decode(child, part); r != S_OK) return r;
        if (part.Kind != TPart::Row) return part.Kind == TPart::Cell ? S_FALSE : E_INVALIDARG;
        *out = new TGridAccessible(window_, part.At);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        TPart part;
        if (HRESULT r = Decode(child, part); r != S_OK) return r;
        const TStringGrid& g = Peer()->Grid();
        if (part.Kind == TPart::Cell) return Text(g.Cells(part.Col, part.At), name);
        if (part.Kind == TPart::Self) return Text(g.AccessibleName, name);
        AnsiString line;
        for (int c = 0; c < g.ColCount(); ++c) {
            if (g.Cells(c, part.At).empty()) continue;
            if (!line.empty()) line += ' ';
            line += g.Cells(c, part.At);
        }
        return Text(line, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override {
        if (text) *text = nullptr;
        return Missing();
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        TPart part;
        if (HRESULT r = Decode(child, part); r != S_OK) return r;
        SetI4(role, part.Kind == TPart::Cell  ? ROLE_SYSTEM_CELL
                    : part.Kind == TPart::Row ? ROLE_SYSTEM_ROW
                                              : ROLE_SYSTEM_TABLE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        TPart part;
        if (HRESULT r = Decode(child, part); r != S_OK) return r;
        const TStringGrid& g = Peer()->Grid();
        const bool focused = GetFocus() == window_;
        LONG s = 0;
        if (part.Kind == TPart::Self) {
            s = STATE_SYSTEM_FOCUSABLE | (focused ? STATE_SYSTEM_FOCUSED : 0);
        } else {
            const bool fixed =
                part.At < g.FixedRows() || (part.Kind == TPart::Cell && part.Col < g.FixedCols());
            const bool current = part.At == g.Row() && (part.Kind == TPart::Row || part.Col == g.Col());
            if (fixed)
                s |= STATE_SYSTEM_READONLY;
            else if (part.Kind == TPart::Cell)
                s |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
            if (!fixed && current)
                s |= STATE_SYSTEM_SELECTED | (focused && part.Kind == TPart::Cell ? STATE_SYSTEM_FOCUSED : 0);
            RECT r = Place(part), client, seen;
            GetClientRect(window_, &client);
            if (!IntersectRect(&seen, &r, &client)) s |= STATE_SYSTEM_OFFSCREEN;
        }
        SetI4(state, s);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        SetEmpty(focus);
        if (!Alive()) return E_FAIL;
        const TStringGrid& g = Peer()->Grid();
        if (GetFocus() != window_ || (row_ >= 0 && row_ != g.Row())) return S_FALSE;
        SetI4(focus, row_ < 0 ? GridCellChildId(g, g.Col(), g.Row()) : g.Col() + 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* action) override {
        if (action) *action = nullptr;
        return Missing();
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return Live() ? E_NOTIMPL : E_FAIL; }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        TPart part;
        if (HRESULT r = Decode(child, part); r != S_OK) return r;
        RECT r = Place(part);
        MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&r), 2);
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        SetEmpty(end);
        TPart part;
        if (HRESULT r = Decode(start, part); r != S_OK) return r;
        LONG count = 0;
        get_accChildCount(&count);
        if (part.Kind != TPart::Self || count == 0) return DISP_E_MEMBERNOTFOUND;
        if (direction == NAVDIR_FIRSTCHILD)
            SetI4(end, 1);
        else if (direction == NAVDIR_LASTCHILD)
            SetI4(end, count);
        else
            return DISP_E_MEMBERNOTFOUND;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        SetEmpty(hit);
        if (!Alive()) return E_FAIL;
        TAccessibleGridView* peer = Peer();
        POINT p{x, y};
        ScreenToClient(window_, &p);
        const TStringGrid& g = peer->Grid();
        // Only the rows on the screen can be under the point.
        RECT client;
        GetClientRect(window_, &client);
        if (!PtInRect(&client, p)) return S_FALSE;
        auto test = [&](int row) {
            for (int c = 0; c < g.ColCount(); ++c) {
                const RECT r = peer->CellRect(c, row);
                if (PtInRect(&r, p)) {
                    SetI4(hit, row_ < 0 ? GridCellChildId(g, c, row) : c + 1);
                    return true;
                }
            }
            return false;
        };
        if (row_ >= 0) {
            if (!test(row_)) SetI4(hit, CHILDID_SELF);
            return S_OK;
        }
        for (int row = 0; row < g.FixedRows(); ++row)
            if (test(row)) return S_OK;
        for (int row = g.TopRow(); row < g.RowCount(); ++row) {
            if (peer->CellRect(0, row).top >= client.bottom) break;
            if (test(row)) return S_OK;
        }
        SetI4(hit, CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return Missing(); }
    // The grid's window is there, and for a row's object its row.
    bool Alive() const {
        TAccessibleGridView* peer = Peer();
        return peer && row_ < peer->Grid().RowCount();
    }

private:
    struct TPart {
        enum TKind { Self, Row, Cell } Kind = Self;
        int At = -1, Col = -1;
    };

    TAccessibleGridView* Peer() const {
        return IsWindow(window_) ? dynamic_cast<TAccessibleGridView*>(TWin32Peer::FromHandle(window_))
                                 : nullptr;
    }
    HRESULT Decode(const VARIANT& child, TPart& part) const {
        part = {};
        TAccessibleGridView* peer = Peer();
        if (!peer) return E_FAIL;
        if (child.vt != VT_I4) return E_INVALIDARG;
        const TStringGrid& g = peer->Grid();
        const LONG id = child.lVal, rows = g.RowCount(), cols = g.ColCount();
        if (row_ >= rows) return E_FAIL; // the row went
        if (id == CHILDID_SELF) {
            if (row_ >= 0) part = {TPart::Row, row_, -1};
            return S_OK;
        }
        if (row_ >= 0) {
            if (id < 1 || id > cols) return E_INVALIDARG;
            part = {TPart::Cell, row_, static_cast<int>(id - 1)};
            return S_OK;
        }
        if (id >= 1 && id <= rows) {
            part = {TPart::Row, static_cast<int>(id - 1), -1};
            return S_OK;
        }
        const long long cell = static_cast<long long>(id) - rows - 1;
        if (cols <= 0 || cell < 0 || cell >= static_cast<long long>(rows) * cols) return E_INVALIDARG;
        part = {TPart::Cell, static_cast<int>(cell / cols), static_cast<int>(cell % cols)};
        return S_OK;
    }
    RECT Place(const TPart& part) const {
        TAccessibleGridView* peer = Peer();
        RECT r{};
        if (part.Kind == TPart::Self) {
            GetClientRect(window_, &r);
        } else if (part.Kind == TPart::Cell) {
            r = peer->CellRect(part.Col, part.At);
        } else {
            const int cols = peer->Grid().ColCount();
            if (cols > 0) {
                const RECT first = peer->CellRect(0, part.At), last = peer->CellRect(cols - 1, part.At);
                UnionRect(&r, &first, &last);
            }
        }
        return r;
    }

    HWND window_;
    int row_;
};

LRESULT Answer(IAccessible* object, WPARAM wParam) {
    const LRESULT r = Ole().LresultFromObject(__uuidof(IAccessible), wParam, object);
    object->Release();
    return r > 0 ? r : 0;
}
} // namespace

LRESULT AccessibleContainer(HWND window, WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || !Ole().Ready) return 0;
    return Answer(new TContainerAccessible(window), wParam);
}

LRESULT AccessibleNamedClient(HWND window, WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || !Ole().Ready) return 0;
    IAccessible* inner = nullptr;
    if (FAILED(Ole().CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                               reinterpret_cast<void**>(&inner))) ||
        !inner)
        return 0;
    return Answer(new TNamedAccessible(window, inner), wParam);
}

LONG GridCellChildId(const TStringGrid& grid, int col, int row) {
    return static_cast<LONG>(grid.RowCount() + 1 + static_cast<long long>(row) * grid.ColCount() + col);
}

LRESULT AccessibleGrid(HWND window, WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || !Ole().Ready) return 0;
    return Answer(new TGridAccessible(window, -1), wParam);
}
