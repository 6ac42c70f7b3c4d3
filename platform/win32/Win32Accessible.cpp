// IAccessible for what has no window of its own: the markers of the map (the navigator's
// children), and the accessible names of edits. oleacc, ole32 and oleaut32 are loaded from the
// system folder when a client first asks.
#include "platform/win32/Win32Accessible.h"

#include "platform/ui/AccessibleTree.h"
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/Win32Peer.h"
#include "platform/win32/Win32Text.h"

#include <oleacc.h>

#include <atomic>
#include <optional>
#include <utility>

namespace {
// Ready is true only when all three functions were found. The exported functions at the end test
// it before they make an object, so the classes in between call these pointers without a check.
struct TOle {
    decltype(&::LresultFromObject) LresultFromObject = nullptr;
    decltype(&::CreateStdAccessibleObject) CreateStdAccessibleObject = nullptr;
    decltype(&::SysAllocStringLen) SysAllocStringLen = nullptr;
    bool Ready = false;
};

// Leaves a null pointer when the module or the function is absent, so a DLL that failed to load
// can be passed straight in and only the result needs a test.
template <class F> void Bind(F& f, HMODULE module, const char* name) {
    f = module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// The static is filled by the first call and kept for the life of the process, failures included:
// after an early return Ready stays false and nothing is tried again. The apartment entered here
// belongs to the thread that makes that first call.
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
        // RPC_E_CHANGED_MODE means that the thread already has an apartment of the other kind, so
        // COM is usable all the same. S_FALSE, for one entered before, is no failure either.
        if (FAILED(init) && init != RPC_E_CHANGED_MODE) return o;
        HMODULE oleacc = SystemLibrary(L"oleacc.dll");
        Bind(o.LresultFromObject, oleacc, "LresultFromObject");
        Bind(o.CreateStdAccessibleObject, oleacc, "CreateStdAccessibleObject");
        Bind(o.SysAllocStringLen, SystemLibrary(L"oleaut32.dll"), "SysAllocStringLen");
        // One missing function rules out all accessibility answers, since an object made without
        // it would call through null.
        o.Ready = o.LresultFromObject && o.CreateStdAccessibleObject && o.SysAllocStringLen;
        return o;
    }();
    return ole;
}

// Turns text in code page 932 into a BSTR, which the client then owns and frees. Empty text gives
// S_FALSE and a null string, so the client hears "nothing here" and not an error. It calls through
// Ole() unchecked and is therefore only for objects made while Ready was true.
HRESULT Text(std::string_view text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    const std::wstring wide = WideFrom932(text);
    *out = Ole().SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Writes over the variant without clearing it first: by COM's rules an out variant arrives with
// undefined contents, and clearing those could free a stray pointer.
void SetI4(VARIANT* v, LONG value) {
    v->vt = VT_I4;
    v->lVal = value;
}

// Called before the checks that can fail, so that a client that ignores the error code still finds
// a valid variant.
void SetEmpty(VARIANT* v) {
    v->vt = VT_EMPTY;
}

// The portable roles, states and directions carry Windows' numbers.
static_assert(static_cast<LONG>(TAccessibleRole::Client) == ROLE_SYSTEM_CLIENT &&
              static_cast<LONG>(TAccessibleRole::Table) == ROLE_SYSTEM_TABLE &&
              static_cast<LONG>(TAccessibleRole::ColumnHeader) == ROLE_SYSTEM_COLUMNHEADER &&
              static_cast<LONG>(TAccessibleRole::Row) == ROLE_SYSTEM_ROW &&
              static_cast<LONG>(TAccessibleRole::Cell) == ROLE_SYSTEM_CELL &&
              static_cast<LONG>(TAccessibleRole::PushButton) == ROLE_SYSTEM_PUSHBUTTON);
// State() hands the mask over as it is, so every bit must agree by itself. A mismatch stops the
// build and does not tell clients a wrong state.
static_assert(asSelected == STATE_SYSTEM_SELECTED && asFocused == STATE_SYSTEM_FOCUSED &&
              asReadOnly == STATE_SYSTEM_READONLY && asInvisible == STATE_SYSTEM_INVISIBLE &&
              asOffscreen == STATE_SYSTEM_OFFSCREEN && asFocusable == STATE_SYSTEM_FOCUSABLE &&
              asSelectable == STATE_SYSTEM_SELECTABLE);

// A plain cast will do because the assertions above tie the numbers together; a new role needs its
// own line there.
LONG Role(TAccessibleRole role) {
    return static_cast<LONG>(role);
}

LONG State(unsigned state) {
    return static_cast<LONG>(state);
}

// Pins both ends of the range, Up at 1 and LastChild at 8, so that Direction can test the bounds
// and cast.
static_assert(static_cast<LONG>(TAccessibleDirection::Up) == NAVDIR_UP &&
              static_cast<LONG>(TAccessibleDirection::LastChild) == NAVDIR_LASTCHILD &&
              NAVDIR_LASTCHILD - NAVDIR_UP == 7);

// A client can send any number. 5 (NAVDIR_NEXT) lies within 1 to 8 and is cast; 0 and 9 give
// nullopt, and the caller chooses the error, so no value outside the range reaches Navigate.
std::optional<TAccessibleDirection> Direction(LONG direction) {
    if (direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return std::nullopt;
    return static_cast<TAccessibleDirection>(direction);
}

// A navigation's answer: the child found, S_FALSE for none there, or not a request the object knows.
HRESULT Step(const TAccessibleStep& step, VARIANT* end) {
    // Only a child that was found is written to end; otherwise it stays empty, as the callers set
    // it beforehand.
    if (step.Kind == TAccessibleStep::Found) {
        SetI4(end, step.Id);
        return S_OK;
    }
    return step.Kind == TAccessibleStep::Nothing ? S_FALSE : DISP_E_MEMBERNOTFOUND;
}

// The reference count and the dispatch part that no client of ours needs.
template <class Self> class TAccessibleBase : public IAccessible {
public:
    // One pointer serves all three interfaces, as IAccessible derives from IDispatch and that from
    // IUnknown. Any other interface is refused, IEnumVARIANT among them, so clients reach the
    // children through get_accChildCount and get_accChild.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            // The pointer handed out carries a reference of its own, which the client must
            // release.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    // The count left is taken from the decrement itself. Reading refs_ again could see another
    // thread's change, or memory already freed.
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete static_cast<Self*>(this);
        return left;
    }
    // No type information, and the three methods below refuse as well: clients have to call the
    // IAccessible methods directly, not by name.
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
        // The string is set to null even though the call fails, so a client that frees it
        // regardless does no harm.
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
    // Refused with two different codes: E_NOTIMPL while the object lives, E_FAIL once what it
    // stands for is gone.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return Live() ? E_NOTIMPL : E_FAIL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return Live() ? E_NOTIMPL : E_FAIL; }
    virtual ~TAccessibleBase() = default;

protected:
    // Asks the derived class without a virtual call, so each class that passes itself as Self must
    // have an Alive() this base can reach.
    bool Live() const { return static_cast<const Self*>(this)->Alive(); }
    // What a member that none of ours has answers.
    HRESULT Missing() const { return Live() ? DISP_E_MEMBERNOTFOUND : E_FAIL; }

private:
    // Starts at one, the reference of whoever wrote new. Answer releases it once the object is
    // handed over, while the grid's get_accChild and get_accParent pass it on to the client.
    std::atomic<ULONG> refs_{1};
};

// A container's client area with its navigator's children as simple elements (TAccessibleNavigator).
// It holds the window only: once the window or its navigator is gone every call fails.
class TContainerAccessible final : public TAccessibleBase<TContainerAccessible> {
public:
    explicit TContainerAccessible(HWND window) : window_(window) {}

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!Peer()) return E_FAIL;
        // This object is the client area, and its parent is the window around it, for which the
        // system has a ready object (OBJID_WINDOW).
        return Ole().CreateStdAccessibleObject(window_, OBJID_WINDOW, __uuidof(IDispatch),
                                               reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count) return E_POINTER;
        // Empty when the window, its peer, its container or the navigator is gone, which makes the
        // call fail as a whole.
        const auto tree = Tree();
        if (!tree) return E_FAIL;
        *count = tree->ChildCount();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        int index;
        if (HRESULT r = Index(child, index); r != S_OK) return r;
        // S_FALSE with a null object tells the client to go on asking this object with the child's
        // number. The object itself is not its own child, hence the error for -1.
        return index < 0 ? E_INVALIDARG : S_FALSE; // the children are simple elements
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        int index;
        // S_OK from Index means that the window, the container and the navigator were all found,
        // which is why the members that call it go on to use Tree() and Navigator() without
        // testing them.
        if (HRESULT r = Index(child, index); r != S_OK) return r;
        return Text(Tree()->Name(index), name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        int index;
        if (HRESULT r = Index(child, index); r != S_OK) return r;
        return Text(Tree()->Description(index), text);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        int index;
        if (HRESULT r = Index(child, index); r != S_OK) return r;
        const AnsiString text = Tree()->Value(index);
        // Text would answer S_FALSE for an empty value. The base answers DISP_E_MEMBERNOTFOUND
        // instead, so an element without a value says that it has none.
        if (text.empty()) return TAccessibleBase::get_accValue(child, value);
        return Text(text, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        int index;
        if (HRESULT r = Index(child, index); r != S_OK) return r;
        SetI4(role, Role(Tree()->Role(index)));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        int index;
        if (HRESULT r = Index(child, index); r != S_OK) return r;
        // The tree knows controls but no windows, so the focus and the visibility of the window
        // are read here and passed in.
        SetI4(state, State(Tree()->State(index, GetFocus() == window_, IsWindowVisible(window_) != FALSE)));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        SetEmpty(focus);
        const auto tree = Tree();
        if (!tree) return E_FAIL;
        // The navigator may remember a focused child while the keyboard is elsewhere; that child
        // counts as focused only while this window has the focus.
        if (GetFocus() != window_) return S_FALSE;
        SetI4(focus, tree->Focus());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        int index;
        if (HRESULT r = Index(child, index); r != S_OK) return r;
        return Text(Tree()->DefaultAction(index), action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        int index;
        if (HRESULT r = Index(child, index); r != S_OK) return r;
        // The flags must be exactly SELFLAG_TAKEFOCUS (1). Combined with SELFLAG_TAKESELECTION (2)
        // they make 3 and are refused, as is any request for the container itself.
        if (index < 0 || flags != SELFLAG_TAKEFOCUS) return E_NOTIMPL;
        if (!Navigator()->Focusable(index)) return E_INVALIDARG;
        SetFocus(window_);
        // SetFocus runs the focus handlers of both windows before it returns, and these may take
        // the navigator away, so it is looked up again.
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
            // The layout's units become client pixels at the window's present dpi.
            r = Peer()->Scale().Device(*c);
        }
        // Moves both corners from client to screen pixels. With the client origin at 300,200 on
        // the screen, a child at 10,20 to 110,50 becomes 310,220 to 410,250, and the answer is
        // left 310, top 220, width 100, height 30.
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
        const auto to = Direction(direction);
        // A direction outside the known range is an unknown request for the container, but merely
        // "nothing there" for a child.
        if (!to) return index < 0 ? DISP_E_MEMBERNOTFOUND : S_FALSE;
        return Step(Tree()->Navigate(index, *to), end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        SetEmpty(hit);
        const auto tree = Tree();
        if (!tree) return E_FAIL;
        POINT p{x, y};
        RECT client;
        ScreenToClient(window_, &p);
        GetClientRect(window_, &client);
        // PtInRect leaves out the right and bottom edges: in a client area 200 wide, x 199 is a
        // hit and x 200 is not.
        if (!PtInRect(&client, p)) return S_FALSE;
        const TScale& scale = Peer()->Scale();
        // ControlAtPos works in the layout's units, so the pixel position is scaled back first.
        TControl* over = Container()->ControlAtPos(scale.Logical(p.x), scale.Logical(p.y));
        // A point over no control still lies in the client area, so the container itself is the
        // hit.
        SetI4(hit, over ? tree->IdOf(*over) : CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        int index;
        if (HRESULT r = Index(child, index); r != S_OK) return r;
        // The container has no action of its own, and a child without one is refused in the same
        // way.
        if (index < 0 || Navigator()->DefaultAction(index).empty()) return DISP_E_MEMBERNOTFOUND;
        // The navigator is looked up inside the call, not captured beforehand, so no older pointer
        // is used. The answer is S_OK whatever the action did.
        GuardedCall(Container(), [this, index] {
            if (TChildNavigator* nav = Navigator()) nav->DoDefaultAction(index);
        });
        return S_OK;
    }

    bool Alive() const { return Navigator() != nullptr; }

private:
    // A client can keep this object after the window is destroyed, so the handle is tested before
    // each use.
    TWin32Peer* Peer() const { return IsWindow(window_) ? TWin32Peer::FromHandle(window_) : nullptr; }
    TWinControl* Container() const {
        TWin32Peer* peer = Peer();
        // A null here also covers a peer whose control is not a windowed one.
        return peer ? dynamic_cast<TWinControl*>(&peer->Control()) : nullptr;
    }
    TChildNavigator* Navigator() const {
        TWinControl* container = Container();
        return container ? container->Navigator() : nullptr;
    }
    // Made for each call: the container and its navigator may change or go between calls.
    std::optional<TAccessibleNavigator> Tree() const {
        if (!Navigator()) return std::nullopt;
        return TAccessibleNavigator(*Container());
    }
    // index -1 for the object itself; S_OK only for a live object and a child it has.
    HRESULT Index(const VARIANT& child, int& index) const {
        // Set before any check, so a caller never reads an uninitialised index.
        index = -1;
        const auto tree = Tree();
        // A dead object is reported ahead of a bad argument: E_FAIL tells the client to drop the
        // object, E_INVALIDARG only that this child was wrong.
        if (!tree) return E_FAIL;
        // Children are known by number alone; an empty variant or one holding an object is
        // refused.
        if (child.vt != VT_I4) return E_INVALIDARG;
        const auto found = tree->Index(child.lVal);
        if (!found) return E_INVALIDARG;
        index = *found;
        return S_OK;
    }

    // Borrowed: the object never destroys the window nor keeps it alive.
    HWND window_;
};

// The system's own object for a window, with the name its control gives it.
class TNamedAccessible final : public TAccessibleBase<TNamedAccessible> {
public:
    // Takes over the caller's reference to inner, which the destructor gives back.
    TNamedAccessible(HWND window, IAccessible* inner) : window_(window), inner_(inner) {}
    ~TNamedAccessible() override { inner_->Release(); }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // Only the window itself is renamed, and only while its control has a name set. Any other
        // child, an empty name or a window already gone falls through to the system's answer.
        if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
            auto* peer = IsWindow(window_) ? TWin32Peer::FromHandle(window_) : nullptr;
            auto* control = peer ? dynamic_cast<TWinControl*>(&peer->Control()) : nullptr;
            if (control && !control->AccessibleName.empty()) return Text(control->AccessibleName, name);
        }
        return inner_->get_accName(child, name);
    }
    // From here on calls are passed through unchanged, so that apart from the name a client sees
    // what the system reports for the window. These overrides are needed because the base would
    // refuse values, help and selection.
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
    // Replaces the base's refusal too: whether a name or value can be set is for the system's
    // object to say.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT c, BSTR n) override { return inner_->put_accName(c, n); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT c, BSTR v) override { return inner_->put_accValue(c, v); }
    // Every call goes to the system's object, which knows when its window is gone.
    bool Alive() const { return true; }

private:
    HWND window_;
    // Holds one reference and is never null, since AccessibleNamedClient gives up before making
    // this object without it.
    IAccessible* inner_;
};

// The grid (row_ -1) or one of its rows, as TAccessibleGrid names their parts.
class TGridAccessible final : public TAccessibleBase<TGridAccessible> {
public:
    TGridAccessible(HWND window, int row) : window_(window), row_(row) {}

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!Alive()) return E_FAIL;
        // A row's parent is a table object made afresh, whose first reference goes to the client.
        // Two requests give two objects, so their pointers cannot be compared to tell whether the
        // parent is the same.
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
        *count = Tree()->ChildCount();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        TGridPart part;
        if (HRESULT r = Decode(child, part); r != S_OK) return r;
        // Only a row has an object of its own. A cell is a simple element, answered with S_FALSE
        // and null, and the object itself is not a valid child.
        if (part.Kind != TGridPart::TKind::Row)
            return part.Kind == TGridPart::TKind::Cell ? S_FALSE : E_INVALIDARG;
        *out = new TGridAccessible(window_, part.Row);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        TGridPart part;
        if (HRESULT r = Decode(child, part); r != S_OK) return r;
        return Text(Tree()->Name(part), name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        // Cleared before Decode can fail, so every way out with an error leaves a null string.
        if (text) *text = nullptr;
        TGridPart part;
        if (HRESULT r = Decode(child, part); r != S_OK) return r;
        // Rows and the table have no description and answer as for any member that is missing.
        if (part.Kind != TGridPart::TKind::Cell) return Missing();
        return Text(Tree()->Description(part), text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        TGridPart part;
        if (HRESULT r = Decode(child, part); r != S_OK) return r;
        SetI4(role, Role(Tree()->Role(part)));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        TGridPart part;
        if (HRESULT r = Decode(child, part); r != S_OK) return r;
        unsigned s = Tree()->State(part, GetFocus() == window_);
        if (part.Kind != TGridPart::TKind::Self) {
            // Whether a part is scrolled away shows only in pixels, so it is worked out here and
            // not in the tree. With a client area 300 high, a cell from 320 to 340 does not meet
            // it and is marked offscreen; one from 290 to 310 is partly seen and is not.
            RECT r = Place(part), client, seen;
            GetClientRect(window_, &client);
            if (!IntersectRect(&seen, &r, &client)) s |= asOffscreen;
        }
        SetI4(state, State(s));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        SetEmpty(focus);
        if (!Alive()) return E_FAIL;
        // The tree names the focused part by its child number, or gives nothing when this object
        // has none or the window lacks the focus.
        const auto id = Tree()->Focus(GetFocus() == window_);
        if (!id) return S_FALSE;
        SetI4(focus, *id);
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
        TGridPart part;
        if (HRESULT r = Decode(child, part); r != S_OK) return r;
        // Decode has just found the window and the part, which Place relies on.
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
        TGridPart part;
        if (HRESULT r = Decode(start, part); r != S_OK) return r;
        const auto to = Direction(direction);
        // Unlike the container, the grid gives this answer for an unknown direction whatever part
        // the client starts from.
        if (!to) return DISP_E_MEMBERNOTFOUND;
        return Step(Tree()->Navigate(part, *to), end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        SetEmpty(hit);
        if (!Alive()) return E_FAIL;
        TAccessibleGridView* view = View();
        const TAccessibleGrid tree(view->Grid(), row_);
        POINT p{x, y};
        ScreenToClient(window_, &p);
        const TStringGrid& g = view->Grid();
        // Only the rows on the screen can be under the point.
        RECT client;
        GetClientRect(window_, &client);
        if (!PtInRect(&client, p)) return S_FALSE;
        // Tries the cells of one row from left to right and writes the first that holds the point.
        // The number comes from this object's own tree, so a table and a row can each name the
        // cell in their own way.
        auto test = [&](int row) {
            for (int c = 0; c < g.ColCount(); ++c) {
                const RECT r = view->CellRect(c, row);
                if (PtInRect(&r, p)) {
                    SetI4(hit, tree.CellId(c, row));
                    return true;
                }
            }
            return false;
        };
        // A row's object looks at its own cells only. A point anywhere else in the client area
        // counts as the row itself.
        if (row_ >= 0) {
            if (!test(row_)) SetI4(hit, CHILDID_SELF);
            return S_OK;
        }
        // The fixed rows stay put when the grid scrolls, so they are tried apart from the rows
        // that start at TopRow.
        for (int row = 0; row < g.FixedRows(); ++row)
            if (test(row)) return S_OK;
        for (int row = g.TopRow(); row < g.RowCount(); ++row) {
            // Rows run downwards, so the first to start at or below the client's bottom ends the
            // search. With rows 20 high from y 20 and a bottom at 200, nine are tried, however
            // many the grid has.
            if (view->CellRect(0, row).top >= client.bottom) break;
            if (test(row)) return S_OK;
        }
        SetI4(hit, CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return Missing(); }
    // The grid's window is there, and for a row's object its row.
    bool Alive() const {
        // Both tests are needed: the view vanishes with the window, while Gone tells of a row the
        // grid no longer has.
        const auto tree = Tree();
        return tree && !tree->Gone();
    }

private:
    TAccessibleGridView* View() const {
        // The cast goes sideways, from the peer class to the view interface the grid's peer also
        // implements. Any other peer, or none, gives null.
        return IsWindow(window_) ? dynamic_cast<TAccessibleGridView*>(TWin32Peer::FromHandle(window_))
                                 : nullptr;
    }
    // Made for each call: the grid's counts may change between calls.
    std::optional<TAccessibleGrid> Tree() const {
        TAccessibleGridView* view = View();
        if (!view) return std::nullopt;
        return TAccessibleGrid(view->Grid(), row_);
    }
    HRESULT Decode(const VARIANT& child, TGridPart& part) const {
        // Reset first, so a failed call does not leave the part of an earlier one behind.
        part = {};
        const auto tree = Tree();
        if (!tree) return E_FAIL;
        if (child.vt != VT_I4) return E_INVALIDARG;
        // A row object can outlast its row; no number is looked up in it after that.
        if (tree->Gone()) return E_FAIL;
        const auto found = tree->Part(child.lVal);
        if (!found) return E_INVALIDARG;
        part = *found;
        return S_OK;
    }
    RECT Place(const TGridPart& part) const {
        // Used without a test, so callers must have had S_OK from Decode in the same call.
        TAccessibleGridView* view = View();
        RECT r{};
        if (part.Kind == TGridPart::TKind::Self) {
            GetClientRect(window_, &r);
        } else if (part.Kind == TGridPart::TKind::Cell) {
            r = view->CellRect(part.Col, part.Row);
        } else {
            const int cols = view->Grid().ColCount();
            if (cols > 0) {
                // A row spans from its first cell to its last: 0 to 80 and 200 to 260, both from y
                // 40 to 60, give 0,40 to 260,60. Without columns the rectangle stays empty, which
                // get_accState reports as offscreen.
                const RECT first = view->CellRect(0, part.Row), last = view->CellRect(cols - 1, part.Row);
                UnionRect(&r, &first, &last);
            }
        }
        return r;
    }

    HWND window_;
    // Fixed when the object is made: it stands for whatever row has this index now, not for the
    // row's contents at that time.
    int row_;
};

// Packs the object into the number that WM_GETOBJECT returns; wParam must be the message's own.
// The system holds its own reference by then, so ours is released, and on failure that release
// destroys the object. Error codes are negative and become 0, for "no object".
LRESULT Answer(IAccessible* object, WPARAM wParam) {
    const LRESULT r = Ole().LresultFromObject(__uuidof(IAccessible), wParam, object);
    object->Release();
    return r > 0 ? r : 0;
}
} // namespace

LRESULT AccessibleContainer(HWND window, WPARAM wParam, LPARAM lParam) {
    // OBJID_CLIENT is -4, and a 64-bit lParam may carry it as 0x00000000FFFFFFFC, so only the low
    // 32 bits are compared. This test comes first so that requests for other objects do not load
    // the libraries.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || !Ole().Ready) return 0;
    return Answer(new TContainerAccessible(window), wParam);
}

LRESULT AccessibleNamedClient(HWND window, WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || !Ole().Ready) return 0;
    IAccessible* inner = nullptr;
    // The system's object is made first, because the wrapper cannot work without one. When that
    // fails, 0 leaves the answer to the default window procedure.
    if (FAILED(Ole().CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                               reinterpret_cast<void**>(&inner))) ||
        !inner)
        return 0;
    return Answer(new TNamedAccessible(window, inner), wParam);
}

// Numbered as the table does it (row -1), since AccessibleGrid answers with a table object and
// that is what must make sense of the number later.
LONG GridCellChildId(const TStringGrid& grid, int col, int row) {
    return TAccessibleGrid(grid, -1).CellId(col, row);
}

LRESULT AccessibleGrid(HWND window, WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || !Ole().Ready) return 0;
    // Clients start at the table and get the rows from its get_accChild.
    return Answer(new TGridAccessible(window, -1), wParam);
}
