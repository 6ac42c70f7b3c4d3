// qmdriver: drives another program's windows for the end-to-end tests. It finds top-level windows by
// their exact title, reads texts (WM_GETTEXT, status bar panels), posts mouse input, menu commands and
// button presses, and answers message boxes. One command per run; every wait is bounded.
// Exit code: 0 success, 1 failure or time-out, 2 bad usage. Texts are printed in UTF-8.

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

// Limit for one message sent to the other process, not for a whole command. PollUntil looks at its
// deadline between probes, so a probe that waits on a silent window can overrun --timeout by this
// much per message sent.
constexpr UINT kSendTimeoutMs = 2000;
// Pause between two probes. A condition that comes true just after a probe is noticed about this
// much later.
constexpr DWORD kPollMs = 50;
// A window counts as settled when nothing but its digits has changed for this long: clocks tick.
constexpr ULONGLONG kSettleMs = 300;
// Used when --timeout is absent. The waits inside one command start their own deadlines from this
// value: press looks for the dialog, then for the button, then waits for the closing, and could
// take nearly three times this long before it fails.
constexpr ULONGLONG kDefaultTimeoutMs = 10000;
// The system's own class for dialog boxes, which message boxes have too. FindTop tells dialogs
// from other windows by this name alone.
constexpr const wchar_t* kDialogClass = L"#32770";
// The common controls' status bar class, which the status command looks for when no selector is
// given.
constexpr const wchar_t* kStatusClass = L"msctls_statusbar32";

const wchar_t kUsage[] =
    L"usage: qmdriver [--timeout SEC] [--class CLASS] COMMAND ARGS...\n"
    L"  wait TITLE                    wait for a visible top-level window whose texts have settled\n"
    L"  gone TITLE                    wait until no visible top-level window has that title\n"
    L"  count TITLE                   print how many top-level windows, shown or hidden, have that title\n"
    L"  activate TITLE                bring the window to the foreground and wait until it is there\n"
    L"  list TITLE                    list the window's children: handle, class, id, rect, text\n"
    L"                                (the first line: the window, its client origin and its frame\n"
    L"                                on the screen as WxH+X+Y)\n"
    L"  text TITLE [SEL]              print a window's text\n"
    L"  status TITLE [SEL] [--panel N]  print the status bar's panels, one a line\n"
    L"  tip TITLE                     print the text of the window's tooltip that shows now (an empty\n"
    L"                                line when none shows)\n"
    L"  painted TITLE [SEL]           wait for the window's text to change; check that the screen\n"
    L"                                showed the new text by itself, as a full repaint shows it\n"
    L"  click|down|up TITLE [SEL] left|right|middle X Y [--held BUTTONS]\n"
    L"  move TITLE [SEL] X Y [--held BUTTONS]\n"
    L"  key TITLE SEL KEY             post a key press: next|prior|up|down|home|end or a key code\n"
    L"  command TITLE ID              post WM_COMMAND with a menu command id\n"
    L"  msgbox CAPTION                print a message box's texts\n"
    L"  press CAPTION BUTTON          press a dialog button: ok|cancel|yes|no|id=N|its text\n"
    L"  button TITLE SEL|TEXT         click a button control\n"
    L"  settext TITLE SEL TEXT        set a control's text (WM_SETTEXT)\n"
    L"  close TITLE                   post WM_CLOSE and wait until the window is gone or hidden\n"
    L"  setting TITLE                 send WM_SETTINGCHANGE as Windows does when high contrast goes\n"
    L"                                on or off (SPI_SETHIGHCONTRAST)\n"
    L"  uifonts TEXT                  check that the title bar, menu and message box fonts have a\n"
    L"                                glyph for every character of TEXT\n"
    L"  dpi TITLE FROM TO [X Y]       send WM_DPICHANGED as a move from a FROM-dpi to a TO-dpi monitor\n"
    L"                                (the suggested place's top-left at X, Y when given; TO may be 0)\n"
    L"  type TITLE KEY...             bring the window forward, then type keys as the keyboard would:\n"
    L"                                tab, return, space, left, up, right, down, home, end, apps, f10,\n"
    L"                                escape, a letter; shift+KEY, ctrl+KEY, alt+KEY; char:TEXT types\n"
    L"                                TEXT's characters as an input method's result would\n"
    L"  acc TITLE [SEL] tree          its client object through oleacc: role, name, description,\n"
    L"                                state, default action, place (in the window's client area),\n"
    L"                                then its children, one a line, indented\n"
    L"  acc TITLE [SEL] hit X Y       the child at a point of the window's client area\n"
    L"  acc TITLE [SEL] do CHILD      its child's default action\n"
    L"  acc TITLE [SEL] value CHILD   its child's value\n"
    L"  acc TITLE [SEL] navigate CHILD up|down|left|right|next|previous\n"
    L"                                the child accNavigate goes to from CHILD, or \"none\"\n"
    L"  acc TITLE [SEL] held ID then COMMAND ARGS... [then COMMAND ARGS...]\n"
    L"                                hold its child object ID (get_accChild), print its name, run\n"
    L"                                the commands, then print what each IAccessible call of the\n"
    L"                                held object answers: the call and its HRESULT, one a line\n"
    L"type, command, button, press, click and down take --events: print the focus, reorder and name\n"
    L"change events the window's process raised meanwhile, one a line: event, window, object, child,\n"
    L"the child's name and description through oleacc\n"
    L"SEL: id=N | class=NAME[:K] (K-th in tree order, from 0) | text=TEXT | hwnd=0xHEX\n"
    L"text, status, msgbox and count take --equals TEXT or --contains TEXT and wait until it holds.\n";

// Thrown for a command line that makes no sense. wmain turns it into exit code 2 and prints the
// usage text after the message.
struct UsageError {
    std::wstring message;
};

// Thrown when the command was understood but the window did not do or show what was asked. wmain
// turns it into exit code 1, without the usage text.
struct Failure {
    std::wstring message;
};

// Converts in two passes: the first call measures, the second fills a string of exactly that size.
// The length is passed explicitly, so no terminating NUL is counted or written; a single U+00E9
// gives size 2.
std::string Utf8(const std::wstring& text) {
    // WideCharToMultiByte treats a length of zero as an error, so empty text must not reach it.
    if (text.empty()) return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                   nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    return bytes;
}

void Write(DWORD which, const std::wstring& text) {
    HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    DWORD written = 0;
    // GetConsoleMode succeeds for a console handle and fails for a pipe or a file, which makes it
    // the test for where the output goes. The mode itself is not used.
    if (GetConsoleMode(handle, &mode)) {
        WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    // Pipes and files get UTF-8 bytes whatever the code page, so shell tests can compare them.
    std::string bytes = Utf8(text);
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void Print(const std::wstring& line) {
    Write(STD_OUTPUT_HANDLE, line + L"\n");
}

// A window handle has 32 significant bits even in a 64-bit process, so the cut to unsigned long
// loses nothing. The result, 0x00001A2B for example, can be given back as an hwnd= selector.
std::wstring Hex(HWND hwnd) {
    wchar_t buffer[32];
    swprintf(buffer, 32, L"0x%08lX", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(hwnd)));
    return buffer;
}

// Keeps a text of several lines on one output line. The backslash is doubled as well, so a real
// line break (printed as \n) stays distinct from a backslash followed by the letter n (printed as
// \\n).
std::wstring Escaped(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        switch (c) {
        case L'\\':
            out += L"\\\\";
            break;
        case L'\r':
            out += L"\\r";
            break;
        case L'\n':
            out += L"\\n";
            break;
        case L'\t':
            out += L"\\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::wstring WithoutAccelerators(const std::wstring& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips the ampersand and then copies whatever follows it, so "E&xit" gives "Exit" and "A
        // && B" gives "A & B". A lone ampersand at the very end has nothing to mark and is kept.
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

bool SameNoCase(const std::wstring& a, const std::wstring& b) {
    return _wcsicmp(a.c_str(), b.c_str()) == 0;
}

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
    // Searching backwards from position 0 can match at the start alone, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}

long ToLong(const std::wstring& text, const wchar_t* what) {
    wchar_t* end = nullptr;
    // Base 0 lets the prefix choose: "16" and "0x10" both give 16, while "010" is octal and gives
    // 8.
    long value = std::wcstol(text.c_str(), &end, 0);
    // Trailing characters are refused, so "12px" is no number. Empty text needs its own test,
    // because there the end pointer stands on the terminating NUL and looks like a complete parse.
    if (text.empty() || *end != L'\0')
        throw UsageError{std::wstring(L"not a number for ") + what + L": " + text};
    return value;
}

// A fixed moment rather than a remaining time, so several waits can share one Deadline and
// together stay within it, as CmdPainted does.
class Deadline {
public:
    explicit Deadline(ULONGLONG ms) : end_(GetTickCount64() + ms) {}
    bool Passed() const { return GetTickCount64() >= end_; }

private:
    ULONGLONG end_;
};

// Polls until probe() gives a value or the deadline passes.
template <typename Probe> auto PollUntil(const Deadline& deadline, Probe probe) -> decltype(probe()) {
    for (;;) {
        auto result = probe();
        // The probe runs before the deadline is looked at, so it runs at least once however short
        // the time. On a time-out the last, false result is returned; no exception is thrown here,
        // and the caller decides what the failure means.
        if (result || deadline.Passed()) return result;
        Sleep(kPollMs);
    }
}

std::wstring ClassOf(HWND hwnd) {
    // The zeroed buffer makes a failed call, for example on a window that has just been destroyed,
    // read as an empty class name.
    wchar_t buffer[256] = {};
    GetClassNameW(hwnd, buffer, 256);
    return buffer;
}

// The window's text through WM_GETTEXT, which the system carries across processes; nullopt when the
// owner does not answer in time.
std::optional<std::wstring> TextOf(HWND hwnd) {
    DWORD_PTR length = 0;
    // SMTO_ABORTIFHUNG gives up early on a window the system already considers hung, instead of
    // waiting out the full time.
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &length))
        return std::nullopt;
    // One more than the length, since WM_GETTEXT counts the terminating NUL in the size it is
    // given.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied))
        return std::nullopt;
    // The text may have changed between the two messages, and the length was an upper bound
    // anyway. With a length of 5 and an answer of 3 the buffer of 6 is cut to 3, which also drops
    // the NUL.
    text.resize(copied);
    return text;
}

// For comparisons over many children, where a window that does not answer may count as one without
// text. Where the difference matters, callers use TextOf and try again on nullopt.
std::wstring TextOrEmpty(HWND hwnd) {
    return TextOf(hwnd).value_or(L"");
}

// A top-level window's own text, read without sending it a message.
std::wstring TitleOf(HWND hwnd) {
    // For another process's window GetWindowTextW returns the title the system has stored, so a
    // hung program cannot stall an enumeration of the desktop. The buffer holds 511 characters and
    // longer titles are cut there.
    wchar_t buffer[512] = {};
    GetWindowTextW(hwnd, buffer, 512);
    return buffer;
}

// The parsed command line, shared by the commands. An option that a command does not read has no
// effect on it, except --events, which Run refuses where it does not belong.
struct Options {
    ULONGLONG timeoutMs = kDefaultTimeoutMs;
    // Empty means no --class was given; FindTop then goes by its preference for dialogs or other
    // windows.
    std::wstring topClass;
    // Optional rather than empty by default, so that --equals "" can wait for a text to become
    // empty.
    std::optional<std::wstring> equals;
    std::optional<std::wstring> contains;
    // Counted from 0; negative means the whole bar, printed one panel a line.
    int panel = -1;
    // MK_ flags of the buttons that --held says are down, ready to go into a mouse message.
    WPARAM held = 0;
    bool events = false;
    // What follows the command name, options taken out. The first entry is a window title for the
    // commands that work on a window.
    std::vector<std::wstring> args;
};

enum class Prefer { Window, Dialog };

// Carried through EnumWindows as the LPARAM. The title is borrowed, which is enough because
// EnumWindows returns only after its last callback.
struct TitleSearch {
    const std::wstring* title;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTitled(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<TitleSearch*>(param);
    if (IsWindowVisible(hwnd) && TitleOf(hwnd) == *search->title) search->found.push_back(hwnd);
    // Enumeration goes on after a match: FindTop needs the later windows too, since the first one
    // may be of the kind that is not preferred.
    return TRUE;
}

// Visible top-level windows titled exactly `title`. The program's message boxes carry the same title
// as its main window, so window commands prefer non-dialogs and dialog commands prefer dialogs.
HWND FindTop(const std::wstring& title, Prefer prefer, const std::wstring& cls) {
    TitleSearch search{&title, {}};
    EnumWindows(CollectTitled, reinterpret_cast<LPARAM>(&search));
    HWND fallback = nullptr;
    for (HWND hwnd : search.found) {
        std::wstring c = ClassOf(hwnd);
        // With --class the preference is switched off: the class must match, ignoring case, and
        // there is no fallback to another window.
        if (!cls.empty()) {
            if (SameNoCase(c, cls)) return hwnd;
            continue;
        }
        // True when both sides agree: a dialog was found and wanted, or neither. With a main
        // window and a message box both titled "App", Prefer::Window gives the main window and
        // Prefer::Dialog the box.
        if ((c == kDialogClass) == (prefer == Prefer::Dialog)) return hwnd;
        // The first window of the other kind is kept in case no preferred one exists, so a form
        // built as a dialog still answers to window commands.
        if (!fallback) fallback = hwnd;
    }
    return fallback;
}

HWND WaitTop(const Options& options, const std::wstring& title, Prefer prefer) {
    Deadline deadline(options.timeoutMs);
    HWND hwnd = PollUntil(deadline, [&] { return FindTop(title, prefer, options.topClass); });
    if (!hwnd) throw Failure{L"no visible window titled \"" + title + L"\""};
    return hwnd;
}

struct Child {
    HWND hwnd;
    int depth;
};

// Every descendant, parents before their children, siblings in z-order.
void CollectChildren(HWND parent, int depth, std::vector<Child>& out) {
    // Walks the tree by hand because the depth is needed for the indentation in list. The order is
    // also what class=NAME:K counts in, so changing it would change which window a selector means.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        out.push_back({child, depth});
        CollectChildren(child, depth + 1, out);
    }
}

std::vector<Child> ChildrenOf(HWND top) {
    std::vector<Child> children;
    // Starts at depth 1, so that direct children stand two spaces in from the line CmdList prints
    // for the window itself.
    CollectChildren(top, 1, children);
    return children;
}

// A parsed SEL argument. The number is the control id for Id and the index for Class; the name
// serves Class and Text. Left as default it means the top-level window itself.
struct Selector {
    enum class Kind { Self, Id, Class, Text, Handle } kind = Kind::Self;
    std::wstring name;
    long number = 0;
    ULONG_PTR handle = 0;
};

// Tells an optional selector from the argument after it. In "click App left 5 5" the word left has
// none of these prefixes, so it stays the mouse button.
bool IsSelector(const std::wstring& arg) {
    return StartsWith(arg, L"id=") || StartsWith(arg, L"class=") || StartsWith(arg, L"text=") ||
           StartsWith(arg, L"hwnd=");
}

Selector ParseSelector(const std::wstring& arg) {
    Selector s;
    if (StartsWith(arg, L"id=")) {
        s.kind = Selector::Kind::Id;
        s.number = ToLong(arg.substr(3), L"id");
    } else if (StartsWith(arg, L"class=")) {
        s.kind = Selector::Kind::Class;
        s.name = arg.substr(6);
        // The last colon separates the index: "Button:2" is the third Button. Without a colon the
        // index stays 0, the first one.
        size_t colon = s.name.rfind(L':');
        if (colon != std::wstring::npos) {
            s.number = ToLong(s.name.substr(colon + 1), L"class index");
            s.name.resize(colon);
        }
    } else if (StartsWith(arg, L"text=")) {
        s.kind = Selector::Kind::Text;
        s.name = arg.substr(5);
    } else if (StartsWith(arg, L"hwnd=")) {
        s.kind = Selector::Kind::Handle;
        wchar_t* end = nullptr;
        // Base 16 accepts the digits with or without 0x, so a handle copied from the output of
        // list or wait can be used directly.
        s.handle = std::wcstoul(arg.c_str() + 5, &end, 16);
        if (arg.size() == 5 || *end != L'\0') throw UsageError{L"not a window handle: " + arg};
    } else {
        throw UsageError{L"not a selector: " + arg};
    }
    return s;
}

// Gives null instead of throwing, because WaitTarget calls it again and again while the child may
// still be about to appear.
HWND Resolve(HWND top, const Selector& s) {
    if (s.kind == Selector::Kind::Self) return top;
    if (s.kind == Selector::Kind::Handle) {
        HWND hwnd = reinterpret_cast<HWND>(s.handle);
        // The handle must be the window found by title or one of its descendants. Handles are
        // reused, so one noted earlier may by now belong to something else entirely.
        return IsWindow(hwnd) && (hwnd == top || IsChild(top, hwnd)) ? hwnd : nullptr;
    }
    long seen = 0;
    for (const Child& c : ChildrenOf(top)) {
        switch (s.kind) {
        case Selector::Kind::Id:
            if (GetDlgCtrlID(c.hwnd) == s.number) return c.hwnd;
            break;
        case Selector::Kind::Class:
            // The counter moves only on a class match, since && skips the right side otherwise.
            // For class=Edit:1 the first Edit compares 0 with 1 and raises the counter; the second
            // compares 1 with 1 and is returned.
            if (SameNoCase(ClassOf(c.hwnd), s.name) && seen++ == s.number) return c.hwnd;
            break;
        case Selector::Kind::Text: {
            std::wstring text = TextOrEmpty(c.hwnd);
            // Accepts the text as the control holds it and as the user sees it: both "&Save" and
            // "Save" find a button whose text is "&Save".
            if (text == s.name || WithoutAccelerators(text) == s.name) return c.hwnd;
            break;
        }
        default:
            break;
        }
    }
    return nullptr;
}

std::wstring Describe(const Selector& s) {
    switch (s.kind) {
    case Selector::Kind::Id:
        return L"id=" + std::to_wstring(s.number);
    case Selector::Kind::Class:
        return L"class=" + s.name + L":" + std::to_wstring(s.number);
    case Selector::Kind::Text:
        return L"text=" + s.name;
    case Selector::Kind::Handle:
        return L"hwnd=" + Hex(reinterpret_cast<HWND>(s.handle));
    default:
        return L"the window itself";
    }
}

// The top-level window and the window chosen inside it; both are the same handle when no selector
// was given.
struct Target {
    HWND top;
    HWND hwnd;
};

// args[first] is the title, optionally followed by a selector (else `selector`); `first` moves past them.
Target WaitTarget(const Options& options, size_t& first, Prefer prefer = Prefer::Window,
                  Selector selector = {}) {
    if (first >= options.args.size()) throw UsageError{L"missing window title"};
    std::wstring title = options.args[first++];
    // A selector on the command line replaces the default that the caller passed, such as the
    // status bar for the status command.
    if (first < options.args.size() && IsSelector(options.args[first]))
        selector = ParseSelector(options.args[first++]);
    Deadline deadline(options.timeoutMs);
    Target target{};
    // Both windows are looked up afresh in each probe, so a window that is replaced during the
    // wait is still found. The result of PollUntil is not needed: the two handles tell afterwards
    // which part was missing.
    PollUntil(deadline, [&] {
        target.top = FindTop(title, prefer, options.topClass);
        target.hwnd = target.top ? Resolve(target.top, selector) : nullptr;
        return target.hwnd != nullptr;
    });
    if (!target.top) throw Failure{L"no visible window titled \"" + title + L"\""};
    if (!target.hwnd) throw Failure{L"no child " + Describe(selector) + L" in \"" + title + L"\""};
    return target;
}

// Gives a reference into options.args, so callers may keep it as long as the options live.
const std::wstring& Arg(const Options& options, size_t index, const wchar_t* what) {
    if (index >= options.args.size()) throw UsageError{std::wstring(L"missing ") + what};
    return options.args[index];
}

// Called before input is sent or posted, so a command line with a stray argument changes nothing
// in the driven program. The second parameter is the number of arguments already taken.
void NoMoreArgs(const Options& options, size_t used) {
    if (used < options.args.size()) throw UsageError{L"unexpected argument: " + options.args[used]};
}

// When both options are given, both must hold. With neither the answer is true, which makes
// ReadAndPrint accept the first text it can read.
bool Matches(const Options& options, const std::wstring& value) {
    if (options.equals && value != *options.equals) return false;
    if (options.contains && value.find(*options.contains) == std::wstring::npos) return false;
    return true;
}

// Reads until the value satisfies --equals/--contains (at once when neither is given), then prints it.
template <typename Read> void ReadAndPrint(const Options& options, Read read) {
    Deadline deadline(options.timeoutMs);
    std::optional<std::wstring> last;
    bool matched = PollUntil(deadline, [&] {
        // Kept outside the probe so that the last reading is still at hand after a time-out, for
        // the output and for the message.
        last = read();
        return last && Matches(options, *last);
    });
    if (!last) throw Failure{L"the window did not answer"};
    // Printed even when it does not match, before the failure is thrown, so a failing test shows
    // the text that was really there.
    Print(*last);
    if (!matched) {
        // A mismatch means that at least one option was given, so when equals is empty, contains
        // has a value and may be read.
        std::wstring wanted = options.equals ? L"\"" + *options.equals + L"\""
                                             : L"a text containing \"" + *options.contains + L"\"";
        throw Failure{L"timed out waiting for " + wanted + L", last text \"" + Escaped(*last) + L"\""};
    }
}

// A text form of what the window shows now, compared by WaitSettled. The title comes in as it is;
// in the children's texts each digit becomes 0, so a clock going from 12:58 to 12:59 reads 00:00
// both times. A change in length, from 9:59 to 10:00, still counts.
std::wstring Snapshot(HWND top) {
    std::wstring snapshot = TitleOf(top);
    for (const Child& c : ChildrenOf(top)) {
        std::wstring text = TextOrEmpty(c.hwnd);
        for (wchar_t& ch : text)
            if (std::iswdigit(ch)) ch = L'0';
        RECT r{};
        GetWindowRect(c.hwnd, &r);
        // The handle is part of the picture, so a child that was destroyed and made again counts
        // as a change even with the same text. Size and visibility are compared, position is not.
        snapshot += L"|" + Hex(c.hwnd) + L" " + std::to_wstring(IsWindowVisible(c.hwnd)) + L" " +
                    std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top) + L" " +
                    text;
    }
    return snapshot;
}

void WaitSettled(const Options& options, HWND top) {
    Deadline deadline(options.timeoutMs);
    std::wstring last = Snapshot(top);
    ULONGLONG since = GetTickCount64();
    // The quiet time is measured from the last difference. If the last change is seen 200 ms after
    // the start, the wait ends no sooner than about 500 ms.
    while (GetTickCount64() - since < kSettleMs) {
        if (deadline.Passed()) throw Failure{L"the window's contents did not settle"};
        Sleep(kPollMs);
        // Tested before the next snapshot: a destroyed window would give the same empty snapshot
        // each time and so pass as settled.
        if (!IsWindow(top)) throw Failure{L"the window went away while settling"};
        std::wstring now = Snapshot(top);
        if (now != last) {
            last = now;
            since = GetTickCount64();
        }
    }
}

void CmdWait(const Options& options) {
    size_t next = 0;
    const std::wstring& title = Arg(options, next++, L"window title");
    NoMoreArgs(options, next);
    HWND top = WaitTop(options, title, Prefer::Window);
    WaitSettled(options, top);
    // The handle can serve later commands on the same window as hwnd=.
    Print(Hex(top));
}

void CmdGone(const Options& options) {
    const std::wstring& title = Arg(options, 0, L"window title");
    NoMoreArgs(options, 1);
    Deadline deadline(options.timeoutMs);
    // FindTop falls back to the other kind of window, so a message box with the same title also
    // keeps this waiting. A window that is merely hidden counts as gone.
    bool gone =
        PollUntil(deadline, [&] { return FindTop(title, Prefer::Window, options.topClass) == nullptr; });
    if (!gone) throw Failure{L"a window titled \"" + title + L"\" is still there"};
}

// Like CollectTitled but without the visibility test, so hidden windows count too.
BOOL CALLBACK CountTitled(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<TitleSearch*>(param);
    if (TitleOf(hwnd) == *search->title) search->found.push_back(hwnd);
    return TRUE;
}

void CmdCount(const Options& options) {
    const std::wstring& title = Arg(options, 0, L"window title");
    NoMoreArgs(options, 1);
    ReadAndPrint(options, [&]() -> std::optional<std::wstring> {
        TitleSearch search{&title, {}};
        EnumWindows(CountTitled, reinterpret_cast<LPARAM>(&search));
        // The count is compared as text: --equals 0 waits until the last window of that title is
        // destroyed, not just hidden. Since a count can be given at once, this reading does not
        // fail.
        return std::to_wstring(search.found.size());
    });
}

// The system may refuse SetForegroundWindow or carry it out later, so its result is ignored. The
// request is repeated at each probe, and success is judged by GetForegroundWindow alone.
void BringForward(const Options& options, HWND top) {
    bool forward = PollUntil(Deadline(options.timeoutMs), [&] {
        if (GetForegroundWindow() == top) return true;
        SetForegroundWindow(top);
        return false;
    });
    if (!forward) throw Failure{L"the window did not come to the foreground"};
}

void CmdActivate(const Options& options) {
    HWND top = WaitTop(options, Arg(options, 0, L"window title"), Prefer::Window);
    NoMoreArgs(options, 1);
    BringForward(options, top);
}

std::wstring Line(HWND top, HWND hwnd, int depth) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    // Passing 2 converts both corners of the rectangle in one call, from screen coordinates to the
    // client area of the top-level window. Those are the coordinates click and move take when no
    // selector is given.
    MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT*>(&r), 2);
    std::wstring indent(2 * depth, L' ');
    return indent + Hex(hwnd) + L" class=" + ClassOf(hwnd) + L" id=" + std::to_wstring(GetDlgCtrlID(hwnd)) +
           L" rect=" + std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," +
           std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top) +
           (IsWindowVisible(hwnd) ? L" visible" : L" hidden") + L" text=\"" + Escaped(TextOrEmpty(hwnd)) +
           L"\"";
}

void CmdList(const Options& options) {
    size_t next = 0;
    Target t = WaitTarget(options, next);
    NoMoreArgs(options, next);
    RECT client{};
    GetClientRect(t.top, &client);
    // The client area's corner on the screen lets a test turn a child's rectangle into a screen
    // position: origin 108,131 and a child at 10,20 give 118,151.
    POINT origin{0, 0};
    ClientToScreen(t.top, &origin);
    RECT frame{};
    GetWindowRect(t.top, &frame);
    Print(Hex(t.top) + L" origin=" + std::to_wstring(origin.x) + L"," + std::to_wstring(origin.y) +
          L" frame=" + std::to_wstring(frame.right - frame.left) + L"x" +
          std::to_wstring(frame.bottom - frame.top) + L"+" + std::to_wstring(frame.left) + L"+" +
          std::to_wstring(frame.top) + L" class=" + ClassOf(t.top) + L" client=" +
          std::to_wstring(client.right) + L"x" + std::to_wstring(client.bottom) + L" title=\"" +
          Escaped(TitleOf(t.top)) + L"\"");
    for (const Child& c : ChildrenOf(t.top))
        Print(Line(t.top, c.hwnd, c.depth));
}

void CmdText(const Options& options) {
    size_t next = 0;
    Target t = WaitTarget(options, next);
    NoMoreArgs(options, next);
    ReadAndPrint(options, [&] { return TextOf(t.hwnd); });
}

// The window whose tooltip is wanted, and the tooltip once found.
struct TipSearch {
    HWND owner;
    HWND found;
};

// A tooltip is a popup owned by the window, not its child, so it has to be looked for among the
// top-level windows by owner and class. FALSE ends the enumeration at the first that fits.
BOOL CALLBACK FindShownTip(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<TipSearch*>(param);
    if (IsWindowVisible(hwnd) && GetWindow(hwnd, GW_OWNER) == search->owner &&
        SameNoCase(ClassOf(hwnd), TOOLTIPS_CLASSW)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// A tooltip gives the text it shows as its window text.
void CmdTip(const Options& options) {
    size_t next = 0;
    HWND top = WaitTop(options, Arg(options, next++, L"title"), Prefer::Window);
    NoMoreArgs(options, next);
    ReadAndPrint(options, [&]() -> std::optional<std::wstring> {
        TipSearch search{top, nullptr};
        EnumWindows(FindShownTip, reinterpret_cast<LPARAM>(&search));
        // No tooltip is a valid answer, an empty text, not a failed reading. So --equals "" can
        // wait for a tooltip to disappear.
        return search.found ? TextOf(search.found) : std::wstring();
    });
}

// What the screen shows of a window's rectangle now, one 32-bit pixel each.
std::vector<DWORD> ScreenPixels(HWND hwnd) {
    RECT r{};
    if (!GetWindowRect(hwnd, &r)) throw Failure{L"cannot read the window's rectangle"};
    const int width = r.right - r.left, height = r.bottom - r.top;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    // The pixels come from the screen's device context, not the window's own, because the question
    // is what the user sees there, including whatever lies over the window.
    HDC screen = GetDC(nullptr);
    HDC copy = CreateCompatibleDC(screen);
    // Made compatible with the screen, not with the new memory context: that one still holds a
    // monochrome bitmap of one pixel, and a bitmap made to match it would have two colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(copy, bitmap);
    BITMAPINFO info{};
    // The negative height asks for rows from top to bottom. At 32 bits a pixel the rows need no
    // padding, so width times height elements hold the picture exactly.
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const bool ok = BitBlt(copy, 0, 0, width, height, screen, r.left, r.top, SRCCOPY) &&
                    GetDIBits(copy, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS) == height;
    // The old bitmap goes back first, since a bitmap still selected into a context cannot be
    // deleted. The clean-up stands before the test of the result so that the throw leaks nothing.
    SelectObject(copy, old);
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(nullptr, screen);
    if (!ok) throw Failure{L"cannot read the screen"};
    return pixels;
}

// Waits for the window's text to differ from `from`; gives the new text.
std::wstring NextText(HWND hwnd, const std::wstring& from, const Deadline& deadline) {
    std::wstring text;
    // The lambda stores each reading in text, so after success it holds the very text that ended
    // the wait, not one read again later.
    if (!PollUntil(deadline, [&] { return (text = TextOrEmpty(hwnd)) != from; }))
        throw Failure{L"the text stayed \"" + Escaped(from) + L"\""};
    return text;
}

// painted: the window's next text change shows on the screen by itself, and shows as a full repaint
// would show it. The display follows the window a little later, so the screen is read again until it
// changes, for as long as the text stays.
void CmdPainted(const Options& options) {
    size_t next = 0;
    Target t = WaitTarget(options, next);
    NoMoreArgs(options, next);
    // Time given to the display to catch up with the window before its pixels are taken as steady.
    constexpr DWORD kShownMs = 200;
    Deadline deadline(options.timeoutMs);
    // The first change is only waited for, not checked. It places the start just after a change,
    // so with a text that changes at intervals the readings have nearly a whole interval to
    // themselves.
    std::wstring text = NextText(t.hwnd, TextOrEmpty(t.hwnd), deadline);
    for (;;) {
        Sleep(kShownMs);
        // The picture with the old text, taken after the pause, against which the next change is
        // measured.
        const std::vector<DWORD> before = ScreenPixels(t.hwnd);
        const std::wstring changed = NextText(t.hwnd, text, deadline);
        std::vector<DWORD> shown;
        // Reads the screen until it differs from the old picture, the text moves on, or the time
        // is up. One late reading is thus no failure, while a text replaced before its change was
        // seen is one.
        do {
            Sleep(kPollMs);
            shown = ScreenPixels(t.hwnd);
            text = TextOrEmpty(t.hwnd);
        } while (shown == before && text == changed && !deadline.Passed());
        if (shown == before)
            throw Failure{L"the screen did not change with the text \"" + Escaped(changed) + L"\""};
        // Painted at once, as the window paints itself on any other occasion.
        RedrawWindow(t.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Sleep(kShownMs);
        const std::vector<DWORD> repainted = ScreenPixels(t.hwnd);
        // A text that changed again meanwhile proves nothing: the next one is taken.
        if ((text = TextOrEmpty(t.hwnd)) != changed) continue;
        // Used as a counter: the two pictures are compared position by position and the unequal
        // pairs added up. For 1,2,3 against 1,5,3 the result is 1. Both pictures must have the
        // same number of pixels, so the window has to keep its size between them.
        const auto differing = std::inner_product(shown.begin(), shown.end(), repainted.begin(), size_t{0},
                                                  std::plus<>(), std::not_equal_to<>());
        if (differing)
            throw Failure{L"the text \"" + Escaped(changed) +
                          L"\" showed otherwise than a repaint shows it: " + std::to_wstring(differing) +
                          L" pixels differ"};
        Print(changed);
        return;
    }
}

// Memory inside another process, for messages whose answer the system does not carry across.
class RemoteBuffer {
public:
    // Opens the process that owns the window and reserves readable and writable memory in it. The
    // block lives as long as this object, so it must outlast the message that carries its address.
    RemoteBuffer(HWND owner, size_t size) : size_(size) {
        DWORD pid = 0;
        GetWindowThreadProcessId(owner, &pid);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (!process_) throw Failure{L"cannot open the window's process"};
        address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!address_) {
            // The destructor does not run for an object whose constructor throws, so the process
            // handle has to be closed here.
            CloseHandle(process_);
            throw Failure{L"cannot allocate memory in the window's process"};
        }
    }
    ~RemoteBuffer() {
        // With MEM_RELEASE the size must be 0; the whole block goes. This needs the process
        // handle, so the handle is closed after it.
        VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        CloseHandle(process_);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    // An address in the other process: fit for a message parameter, not to be followed from here.
    LPARAM Address() const { return reinterpret_cast<LPARAM>(address_); }
    size_t Size() const { return size_; }
    // Copies to the start of the block; bytes must not exceed Size(). A partial copy counts as a
    // failure, as it does in Read.
    void Write(const void* from, size_t bytes) const {
        SIZE_T put = 0;
        if (!WriteProcessMemory(process_, address_, from, bytes, &put) || put != bytes)
            throw Failure{L"cannot write the window's process memory"};
    }
    void Read(void* to, size_t bytes) const {
        SIZE_T got = 0;
        if (!ReadProcessMemory(process_, address_, to, bytes, &got) || got != bytes)
            throw Failure{L"cannot read the window's process memory"};
    }

private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
    size_t size_;
};

std::optional<std::vector<std::wstring>> StatusPanels(HWND bar) {
    // One block serves the whole function. SB_GETPARTS first writes up to 256 panel edges there,
    // of which only the returned count is used, and each panel's text then overwrites what was
    // there.
    RemoteBuffer buffer(bar, 64 * 1024);
    DWORD_PTR parts = 0;
    if (!SendMessageTimeoutW(bar, SB_GETPARTS, 256, buffer.Address(), SMTO_ABORTIFHUNG, kSendTimeoutMs,
                             &parts))
        return std::nullopt;
    std::vector<std::wstring> panels;
    for (DWORD_PTR i = 0; i < parts; ++i) {
        DWORD_PTR info = 0;
        if (!SendMessageTimeoutW(bar, SB_GETTEXTLENGTHW, i, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &info))
            return std::nullopt;
        // The low word is the length in characters; the high word tells how the panel is drawn and
        // is dropped.
        size_t length = LOWORD(info);
        // SB_GETTEXTW takes no buffer size, so the fit is checked before it is sent. The 65536
        // bytes hold 32768 characters, which allows a text of 32767 and its NUL.
        if ((length + 1) * sizeof(wchar_t) > buffer.Size()) throw Failure{L"status panel text too long"};
        DWORD_PTR ignored = 0;
        if (!SendMessageTimeoutW(bar, SB_GETTEXTW, i, buffer.Address(), SMTO_ABORTIFHUNG, kSendTimeoutMs,
                                 &ignored))
            return std::nullopt;
        std::wstring text(length + 1, L'\0');
        buffer.Read(text.data(), (length + 1) * sizeof(wchar_t));
        // Cuts at the first NUL: this drops the terminator, and the leftover characters as well if
        // the text became shorter between the two messages.
        text.resize(wcsnlen(text.c_str(), length));
        // Leading tabs only centre or right-align a panel's text; they are not part of it.
        text.erase(0, std::min(text.find_first_not_of(L'\t'), text.size()));
        panels.push_back(text);
    }
    return panels;
}

void CmdStatus(const Options& options) {
    size_t next = 0;
    // Index 0 of the class, the first status bar in tree order.
    Selector firstBar{Selector::Kind::Class, kStatusClass, 0};
    Target t = WaitTarget(options, next, Prefer::Window, firstBar);
    NoMoreArgs(options, next);
    if (options.panel < 0 && (options.equals || options.contains))
        throw UsageError{L"--equals and --contains need --panel"};
    ReadAndPrint(options, [&]() -> std::optional<std::wstring> {
        auto panels = StatusPanels(t.hwnd);
        if (!panels) return std::nullopt;
        if (options.panel >= 0) {
            // A panel that does not exist yet is treated like an unanswered message, so the
            // reading is repeated until the bar has it or the time is up.
            if (static_cast<size_t>(options.panel) >= panels->size()) return std::nullopt;
            return (*panels)[options.panel];
        }
        std::wstring all;
        for (size_t i = 0; i < panels->size(); ++i)
            all += (i ? L"\n" : L"") + (*panels)[i];
        return all;
    });
}

// What a mouse message needs for one button: its MK_ flag for wParam and its two message numbers.
struct Button {
    WPARAM flag;
    UINT down;
    UINT up;
};

Button ParseButton(const std::wstring& name) {
    if (name == L"left") return {MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP};
    if (name == L"right") return {MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP};
    if (name == L"middle") return {MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP};
    throw UsageError{L"not a mouse button: " + name};
}

LPARAM PointParam(long x, long y) {
    // Goes through short so that negative coordinates survive in 16 bits: -1 is packed as 0xFFFF,
    // which the receiver's signed reading turns back into -1. Such points occur when the mouse is
    // dragged outside the window.
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

// Success means that the message is in the queue, not that it was handled. Commands that need its
// effect must wait for it separately, as CmdClose does.
void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!PostMessageW(hwnd, message, wParam, lParam)) throw Failure{L"cannot post to the window"};
}

// Does `act`; with --events, also prints the focus and reorder events that top's process raised.
void WithEvents(const Options& options, HWND top, const std::function<void()>& act);
// Declared early because "acc held" runs other commands while it holds an object.
void Dispatch(const std::wstring& command, const Options& options);

// click, down, up: posted button messages, preceded by a move to the point as a real mouse would.
void CmdMouse(const Options& options, const std::wstring& command) {
    size_t next = 0;
    Target t = WaitTarget(options, next);
    // Stays empty for move, which takes no button argument; the lines below read it for the other
    // three commands only.
    std::optional<Button> button;
    if (command != L"move") button = ParseButton(Arg(options, next++, L"mouse button"));
    long x = ToLong(Arg(options, next++, L"x"), L"x");
    long y = ToLong(Arg(options, next++, L"y"), L"y");
    NoMoreArgs(options, next);
    LPARAM point = PointParam(x, y);
    WPARAM held = options.held;
    WithEvents(options, t.top, [&] {
        if (command == L"move" || command == L"click" || command == L"down")
            Post(t.hwnd, WM_MOUSEMOVE, held, point);
        // The down message names the pressed button among those held, the up message no longer
        // does. With --held right, a left click sends 3 (left and right) on the way down and 2
        // (right) on the way up.
        if (command == L"click" || command == L"down") Post(t.hwnd, button->down, held | button->flag, point);
        if (command == L"click" || command == L"up") Post(t.hwnd, button->up, held & ~button->flag, point);
    });
}

// The rectangle a move to another monitor suggests to a window that does not answer
// WM_GETDPISCALEDSIZE: the whole window grown by the factor. The message carries a pointer, so the
// rectangle goes into the program's memory.
void CmdDpi(const Options& options) {
    size_t next = 0;
    Target t = WaitTarget(options, next);
    long from = ToLong(Arg(options, next++, L"from dpi"), L"from dpi");
    long to = ToLong(Arg(options, next++, L"to dpi"), L"to dpi");
    std::optional<POINT> at;
    if (next < options.args.size()) {
        // X and Y come as a pair: Arg throws when the second is missing.
        at = POINT{ToLong(Arg(options, next, L"x"), L"x"), ToLong(Arg(options, next + 1, L"y"), L"y")};
        next += 2;
    }
    NoMoreArgs(options, next);
    // Any value a message can carry, as another program may send it.
    if (from <= 0 || to < 0 || to > 0xFFFF) throw UsageError{L"not a dpi"};
    RECT window{};
    if (!GetWindowRect(t.top, &window)) throw Failure{L"cannot read the window's rectangle"};
    // The suggestion starts as the present rectangle and is moved first, because the right and
    // bottom edges below are reckoned from its new left and top.
    RECT suggested = window;
    if (at) OffsetRect(&suggested, at->x - window.left, at->y - window.top);
    // MulDiv multiplies in 64 bits and rounds: a width of 800 going from 96 to 144 becomes 1200. A
    // target dpi of 0 gives an empty rectangle.
    suggested.right = suggested.left + MulDiv(window.right - window.left, to, from);
    suggested.bottom = suggested.top + MulDiv(window.bottom - window.top, to, from);
    RemoteBuffer buffer(t.top, sizeof suggested);
    buffer.Write(&suggested, sizeof suggested);
    DWORD_PTR ignored = 0;
    // Sent rather than posted, so the window has finished with the rectangle when the call returns
    // in time and the buffer may be freed. The dpi goes into both words, for x and y.
    if (!SendMessageTimeoutW(t.top, WM_DPICHANGED, MAKEWPARAM(to, to), buffer.Address(), SMTO_ABORTIFHUNG,
                             kSendTimeoutMs, &ignored))
        throw Failure{L"the window did not answer WM_DPICHANGED"};
}

// A key press as the window's thread would find it in its queue; the window should have the focus.
void CmdKey(const Options& options) {
    size_t next = 0;
    Target t = WaitTarget(options, next);
    const std::wstring& name = Arg(options, next++, L"key");
    NoMoreArgs(options, next);
    static const std::pair<const wchar_t*, UINT> kKeys[] = {{L"next", VK_NEXT}, {L"prior", VK_PRIOR},
                                                            {L"up", VK_UP},     {L"down", VK_DOWN},
                                                            {L"home", VK_HOME}, {L"end", VK_END}};
    // Zero means that no name matched; the argument is then read as a number, so 0x70 gives F1.
    UINT key = 0;
    for (const auto& [keyName, code] : kKeys)
        if (name == keyName) key = code;
    if (!key) key = static_cast<UINT>(ToLong(name, L"key"));
    // Virtual key codes run from 1 to 254.
    if (key == 0 || key > 0xFE) throw UsageError{L"not a key: " + name};
    const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    // The low word is a repeat count of 1 and the scan code starts at bit 16. A scan code of 0x50
    // gives 0x00500001 here and 0xC0500001 for the release below, whose top two bits say that the
    // key was down and is going up.
    Post(t.hwnd, WM_KEYDOWN, key, 1 | (static_cast<LPARAM>(scan) << 16));
    Post(t.hwnd, WM_KEYUP, key, 1 | (static_cast<LPARAM>(scan) << 16) | (LPARAM{3} << 30));
}

// The fonts the system draws title bars, menus and message boxes with, in this process's code page:
// a character they lack shows as a box (font links aside, which Wine follows for some weights only).
void CmdUiFonts(const Options& options) {
    size_t next = 0;
    const std::wstring& text = Arg(options, next++, L"text");
    NoMoreArgs(options, next);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        throw Failure{L"cannot read the non-client metrics"};
    const std::pair<const wchar_t*, const LOGFONTW*> fonts[] = {{L"caption", &metrics.lfCaptionFont},
                                                                {L"small caption", &metrics.lfSmCaptionFont},
                                                                {L"menu", &metrics.lfMenuFont},
                                                                {L"message", &metrics.lfMessageFont}};
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) throw Failure{L"cannot make a device context"};
    // Collected over the four fonts, so one run names each font that lacks something.
    std::wstring faults;
    for (const auto& [name, logFont] : fonts) {
        HFONT font = CreateFontIndirectW(logFont);
        HGDIOBJ previous = SelectObject(dc, font);
        std::vector<WORD> glyphs(text.size());
        wchar_t face[LF_FACESIZE] = {};
        // Asks for the face really selected, which can differ from the one in the LOGFONT when
        // that is not installed. The font must already be in the context, for this call and for
        // the glyph query.
        GetTextFaceW(dc, LF_FACESIZE, face);
        std::wstring missing;
        // A failed query counts as if the font lacked the whole text. The loop below then has
        // nothing to add, because missing already equals text.
        if (GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                             GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
            missing = text;
        for (size_t i = 0; i < glyphs.size() && missing != text; ++i)
            if (glyphs[i] == 0xFFFF) missing += text[i];
        if (!missing.empty())
            faults += std::wstring(L"the ") + name + L" font (" + face + L") lacks \"" + missing + L"\"; ";
        // Put back before the font is deleted, since an object still selected in a context must
        // not be deleted.
        SelectObject(dc, previous);
        DeleteObject(font);
    }
    DeleteDC(dc);
    if (!faults.empty()) throw Failure{faults};
}

void CmdCommand(const Options& options) {
    size_t next = 0;
    Target t = WaitTarget(options, next);
    long id = ToLong(Arg(options, next++, L"command id"), L"command id");
    NoMoreArgs(options, next);
    // A zero high word and a zero lParam mark the command as coming from a menu. It is posted, so
    // a command that opens a modal dialog does not hold up the driver.
    WithEvents(options, t.top, [&] { Post(t.hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); });
}

void CmdSetting(const Options& options) {
    size_t next = 0;
    Target t = WaitTarget(options, next);
    NoMoreArgs(options, next);
    DWORD_PTR result = 0;
    // Sent, not posted: when the command ends, the window has already handled the change and a
    // test can look at the result.
    if (!SendMessageTimeoutW(t.top, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0, SMTO_ABORTIFHUNG, 5000,
                             &result))
        throw Failure{L"the window did not answer the setting change"};
}

void CmdMessageBox(const Options& options) {
    size_t next = 0;
    Target t = WaitTarget(options, next, Prefer::Dialog);
    NoMoreArgs(options, next);
    ReadAndPrint(options, [&]() -> std::optional<std::wstring> {
        std::wstring all;
        bool first = true;
        for (const Child& c : ChildrenOf(t.top)) {
            // A message box keeps its text in Static controls; its buttons are of another class
            // and are left out.
            if (!SameNoCase(ClassOf(c.hwnd), L"Static")) continue;
            auto text = TextOf(c.hwnd);
            if (!text) return std::nullopt;
            // The box's icon is a Static too, but without text, and would otherwise add an empty
            // line.
            if (text->empty()) continue;
            all += (first ? L"" : L"\n") + *text;
            first = false;
        }
        return all;
    });
}

void WaitClosed(const Options& options, HWND hwnd) {
    Deadline deadline(options.timeoutMs);
    // A hidden window counts as closed, because a program may keep a form's window after closing
    // it and show it again later.
    bool closed = PollUntil(deadline, [&] { return !IsWindow(hwnd) || !IsWindowVisible(hwnd); });
    if (!closed) throw Failure{L"the window is still open"};
}

// Presses a button as its click would: WM_COMMAND with BN_CLICKED to its parent. Posted, so a modal
// loop that the press opens does not block the driver.
void PressButton(HWND button) {
    HWND parent = GetParent(button);
    // Goes to the direct parent, as a real click's notification does, not to the top-level window:
    // a button on a panel reports to the panel. The button itself receives no mouse message.
    Post(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Looks for a button by id when the argument is one of the known names or an id, otherwise by its
// text with or without the ampersand. The names go by id because the system's captions on a
// message box depend on its language.
HWND FindButton(HWND top, const std::wstring& which) {
    static const struct {
        const wchar_t* name;
        int id;
    } kNamed[] = {{L"ok", IDOK},         {L"cancel", IDCANCEL}, {L"abort", IDABORT}, {L"retry", IDRETRY},
                  {L"ignore", IDIGNORE}, {L"yes", IDYES},       {L"no", IDNO},       {L"close", IDCLOSE}};
    std::optional<long> id;
    if (StartsWith(which, L"id=")) id = ToLong(which.substr(3), L"button id");
    for (const auto& named : kNamed)
        if (which == named.name) id = named.id;
    for (const Child& c : ChildrenOf(top)) {
        if (!SameNoCase(ClassOf(c.hwnd), L"Button")) continue;
        if (id) {
            if (GetDlgCtrlID(c.hwnd) == *id) return c.hwnd;
        } else {
            std::wstring text = TextOrEmpty(c.hwnd);
            if (text == which || WithoutAccelerators(text) == which) return c.hwnd;
        }
    }
    return nullptr;
}

void CmdPress(const Options& options) {
    size_t next = 0;
    Target t = WaitTarget(options, next, Prefer::Dialog);
    const std::wstring& which = Arg(options, next++, L"button");
    NoMoreArgs(options, next);
    // Polled separately: the dialog can be visible before the button is there.
    HWND button = PollUntil(Deadline(options.timeoutMs), [&] { return FindButton(t.top, which); });
    if (!button) throw Failure{L"no button " + which + L" in the dialog"};
    WithEvents(options, t.top, [&] {
        PressButton(button);
        // Part of the action, so press succeeds only when the dialog has closed, and events raised
        // while it closes are still recorded.
        WaitClosed(options, t.top);
    });
}

void CmdButton(const Options& options) {
    size_t next = 0;
    Target t = WaitTarget(options, next);
    // Without a selector the next argument is taken as the button's text. With one, the chosen
    // window is pressed as it is, whatever its class.
    if (t.hwnd == t.top) {
        const std::wstring& text = Arg(options, next++, L"button text");
        t.hwnd = PollUntil(Deadline(options.timeoutMs), [&] { return FindButton(t.top, text); });
        if (!t.hwnd) throw Failure{L"no button \"" + text + L"\""};
    }
    NoMoreArgs(options, next);
    WithEvents(options, t.top, [&] { PressButton(t.hwnd); });
}

void CmdSetText(const Options& options) {
    size_t next = 0;
    Target t = WaitTarget(options, next);
    const std::wstring& text = Arg(options, next++, L"text");
    NoMoreArgs(options, next);
    DWORD_PTR result = 0;
    // The system carries the string across processes for WM_SETTEXT, so no remote memory is
    // needed. An answer of zero means the window refused the text, a failure like no answer at
    // all.
    if (!SendMessageTimeoutW(t.hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                             kSendTimeoutMs, &result) ||
        !result)
        throw Failure{L"the window did not take the text"};
}

void CmdClose(const Options& options) {
    size_t next = 0;
    Target t = WaitTarget(options, next);
    NoMoreArgs(options, next);
    Post(t.top, WM_CLOSE, 0, 0);
    // If the program asks a question first or declines to close, the window stays visible and this
    // ends as a Failure at the time-out.
    WaitClosed(options, t.top);
}

// --- keyboard ---

WORD KeyCode(const std::wstring& name) {
    static const struct {
        const wchar_t* name;
        WORD key;
    } kKeys[] = {{L"tab", VK_TAB}, {L"return", VK_RETURN}, {L"space", VK_SPACE}, {L"left", VK_LEFT},
                 {L"up", VK_UP},   {L"right", VK_RIGHT},   {L"down", VK_DOWN},   {L"home", VK_HOME},
                 {L"end", VK_END}, {L"apps", VK_APPS},     {L"f10", VK_F10},     {L"escape", VK_ESCAPE}};
    for (const auto& k : kKeys)
        if (name == k.name) return k.key;
    // The virtual key codes of letters and digits are their upper-case ASCII codes, so "a" gives
    // 0x41 and "7" gives 0x37.
    if (name.size() == 1 && std::iswalnum(name[0])) return static_cast<WORD>(std::towupper(name[0]));
    throw UsageError{L"not a key: " + name};
}

INPUT KeyInput(WORD key, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    // These keys share their codes with the numeric keypad and are told apart by the extended
    // flag. Without it Shift with an arrow could be taken for a keypad key, and no selection would
    // be extended.
    if (key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN || key == VK_HOME ||
        key == VK_END || key == VK_APPS)
        in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return in;
}

// Real key input (a posted message would not change the keyboard state that Shift is read from),
// so the window must be the foreground one first.
void CmdType(const Options& options) {
    size_t next = 0;
    Target t = WaitTarget(options, next);
    if (next >= options.args.size()) throw UsageError{L"missing key"};
    // The whole line is turned into input before the first key goes out, so a misspelt name at the
    // end leaves the program untouched.
    std::vector<INPUT> inputs;
    for (; next < options.args.size(); ++next) {
        std::wstring spec = options.args[next];
        if (spec.rfind(L"char:", 0) == 0) {
            // Characters as an input method hands them over: no key of their own, only the text.
            for (wchar_t c : spec.substr(5))
                for (bool up : {false, true}) {
                    // wVk stays 0, as KEYEVENTF_UNICODE requires, and the character travels in the
                    // scan code field. A character outside the basic plane goes out as its two
                    // UTF-16 halves, one after the other.
                    INPUT in{};
                    in.type = INPUT_KEYBOARD;
                    in.ki.wScan = c;
                    in.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
                    inputs.push_back(in);
                }
            continue;
        }
        std::vector<WORD> modifiers;
        for (;;) {
            size_t plus = spec.find(L'+');
            // Takes prefixes until no plus sign with something behind it is left: "ctrl+shift+tab"
            // leaves two modifiers and "tab". A plus at the very end is not a separator and stays
            // in the name given to KeyCode.
            if (plus == std::wstring::npos || plus + 1 == spec.size()) break;
            std::wstring m = spec.substr(0, plus);
            spec.erase(0, plus + 1);
            if (m == L"shift")
                modifiers.push_back(VK_SHIFT);
            else if (m == L"ctrl")
                modifiers.push_back(VK_CONTROL);
            else if (m == L"alt")
                modifiers.push_back(VK_MENU);
            else
                throw UsageError{L"not a modifier: " + m};
        }
        const WORD key = KeyCode(spec);
        for (WORD m : modifiers)
            inputs.push_back(KeyInput(m, false));
        inputs.push_back(KeyInput(key, false));
        inputs.push_back(KeyInput(key, true));
        // Released in reverse, as fingers would: ctrl+shift+a becomes ctrl down, shift down, A
        // down, A up, shift up, ctrl up.
        for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
            inputs.push_back(KeyInput(*m, true));
    }
    // Before the listener starts, so the focus events of this activation are not reported as an
    // effect of the keys.
    BringForward(options, t.top);
    WithEvents(options, t.top, [&] {
        for (const INPUT& in : inputs) {
            INPUT one = in;
            if (SendInput(1, &one, sizeof one) != 1) throw Failure{L"the keys were not sent"};
            // One at a time, each after the program has taken the one before.
            DWORD_PTR ignored = 0;
            SendMessageTimeoutW(t.top, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &ignored);
        }
    });
}

// --- accessibility ---

class ComScope {
public:
    // Declare it before the COM pointers of the same function: locals are destroyed in reverse
    // order, and the pointers must be released before CoUninitialize. Scopes may nest, as when
    // "acc held" runs another acc command.
    ComScope() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComScope() { CoUninitialize(); }
};

// Owns one reference, the one a COM call hands out, and releases it at the end; it adds none
// itself.
template <class T> class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() {
        if (p_) p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    // For filling an empty pointer. A pointer already held would be overwritten without being
    // released, so the loops here declare a fresh ComPtr in each round.
    T** Out() { return &p_; }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// CHILDID_SELF, which is 0, means the object itself; its children are numbered from 1.
VARIANT ChildId(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Takes over the string and frees it, so the caller must not use it again. Null is allowed and
// gives an empty text, and the length comes from the BSTR, not from a search for a NUL.
std::wstring Taken(BSTR text) {
    std::wstring out = text ? std::wstring(text, SysStringLen(text)) : L"";
    SysFreeString(text);
    return out;
}

std::wstring RoleText(LONG role) {
    wchar_t buffer[128] = {};
    // English names whatever the locale of the prefix.
    switch (role) {
    case ROLE_SYSTEM_CLIENT:
        return L"client";
    case ROLE_SYSTEM_PUSHBUTTON:
        return L"pushbutton";
    case ROLE_SYSTEM_TABLE:
        return L"table";
    case ROLE_SYSTEM_ROW:
        return L"row";
    case ROLE_SYSTEM_CELL:
        return L"cell";
    case ROLE_SYSTEM_COLUMNHEADER:
        return L"columnheader";
    case ROLE_SYSTEM_TEXT:
        return L"text";
    default:
        // A role without a name here is printed by number, role41 for 41, so the output stays
        // exact for roles nobody listed.
        swprintf(buffer, 128, L"role%ld", role);
        return buffer;
    }
}

// Names the listed bits, joined by commas, in the order of the table. Other bits are left out, so
// "-" means none of these six, not a state of zero.
std::wstring StateText(LONG state) {
    static const struct {
        LONG bit;
        const wchar_t* name;
    } kStates[] = {{STATE_SYSTEM_FOCUSABLE, L"focusable"},   {STATE_SYSTEM_FOCUSED, L"focused"},
                   {STATE_SYSTEM_SELECTABLE, L"selectable"}, {STATE_SYSTEM_SELECTED, L"selected"},
                   {STATE_SYSTEM_INVISIBLE, L"invisible"},   {STATE_SYSTEM_READONLY, L"readonly"}};
    std::wstring out;
    for (const auto& s : kStates)
        if (state & s.bit) out += (out.empty() ? L"" : L",") + std::wstring(s.name);
    return out.empty() ? L"-" : out;
}

// One line of an object or of one of its simple children.
std::wstring Describe(IAccessible* acc, LONG id, HWND origin) {
    // The same calls serve the object itself, with CHILDID_SELF, and a child that has no object of
    // its own, with its number.
    VARIANT child = ChildId(id);
    BSTR text = nullptr;
    // S_OK is asked for, not just success: S_FALSE is a success code too, but says that there is
    // no such text.
    std::wstring name = acc->get_accName(child, &text) == S_OK ? Taken(text) : L"";
    // Taken has freed the string, so the pointer is cleared before the next call can fail and
    // leave it as it was.
    text = nullptr;
    std::wstring description = acc->get_accDescription(child, &text) == S_OK ? Taken(text) : L"";
    text = nullptr;
    std::wstring action = acc->get_accDefaultAction(child, &text) == S_OK ? Taken(text) : L"";
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    std::wstring roleText =
        acc->get_accRole(child, &role) == S_OK && role.vt == VT_I4 ? RoleText(role.lVal) : L"?";
    std::wstring stateText =
        acc->get_accState(child, &state) == S_OK && state.vt == VT_I4 ? StateText(state.lVal) : L"?";
    VariantClear(&role);
    VariantClear(&state);
    LONG x = 0, y = 0, w = 0, h = 0;
    std::wstring place = L"-";
    // accLocation answers in screen coordinates. The corner is moved into the client area of
    // origin, while width and height stay as they are; a child without a place prints "-".
    if (SUCCEEDED(acc->accLocation(&x, &y, &w, &h, child))) {
        POINT p{x, y};
        ScreenToClient(origin, &p);
        place = std::to_wstring(p.x) + L"," + std::to_wstring(p.y) + L"," + std::to_wstring(w) + L"x" +
                std::to_wstring(h);
    }
    return L"id=" + std::to_wstring(id) + L" role=" + roleText + L" name=\"" + Escaped(name) +
           L"\" description=\"" + Escaped(description) + L"\" state=" + stateText + L" action=\"" +
           Escaped(action) + L"\" at=" + place;
}

void Dump(IAccessible* acc, HWND origin, int depth) {
    // An object is asked about itself, so it prints as id=0 wherever it stands in the tree; its
    // children without an object print their own numbers.
    Print(std::wstring(2 * depth, L' ') + Describe(acc, CHILDID_SELF, origin));
    LONG count = 0;
    if (FAILED(acc->get_accChildCount(&count))) throw Failure{L"the object gave no child count"};
    for (LONG i = 1; i <= count; ++i) {
        ComPtr<IDispatch> dispatch;
        VARIANT id = ChildId(i);
        // A child may be an object of its own or just a number known to its parent. An object is
        // dumped in turn; if there is none, the parent describes the child by its number below.
        if (acc->get_accChild(id, dispatch.Out()) == S_OK && dispatch) {
            ComPtr<IAccessible> inner;
            if (SUCCEEDED(dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(inner.Out())))) {
                Dump(inner.Get(), origin, depth + 1);
                continue;
            }
        }
        // Two spaces further in, the same depth at which a child object's own line would stand.
        Print(std::wstring(2 * depth + 2, L' ') + Describe(acc, i, origin));
    }
}

// Every call of an object, as a client holding it would make them.
void PrintHeldAnswers(IAccessible* acc) {
    // Prints results, not contents, so that a test can check what a client gets when the commands
    // run meanwhile have changed or closed the window behind the object.
    const VARIANT self = ChildId(CHILDID_SELF);
    auto line = [](const wchar_t* call, HRESULT r) {
        wchar_t hex[16];
        std::swprintf(hex, 16, L"0x%08lX", static_cast<unsigned long>(r));
        Print(std::wstring(call) + L" " + hex);
    };
    IDispatch* dispatch = nullptr;
    BSTR text = nullptr;
    VARIANT v;
    LONG n = 0, l = 0, t = 0, w = 0, h = 0;
    // Releases whatever the last call returned and empties the slots, so the next call starts with
    // null pointers and an empty VARIANT. It must follow each call that can fill one of them.
    auto clear = [&] {
        if (dispatch) dispatch->Release();
        dispatch = nullptr;
        if (text) SysFreeString(text);
        text = nullptr;
        VariantClear(&v);
    };
    VariantInit(&v);
    line(L"get_accParent", acc->get_accParent(&dispatch));
    clear();
    line(L"get_accChildCount", acc->get_accChildCount(&n));
    line(L"get_accChild", acc->get_accChild(ChildId(1), &dispatch));
    clear();
    line(L"get_accName", acc->get_accName(self, &text));
    clear();
    line(L"get_accValue", acc->get_accValue(self, &text));
    clear();
    line(L"get_accDescription", acc->get_accDescription(self, &text));
    clear();
    line(L"get_accRole", acc->get_accRole(self, &v));
    clear();
    line(L"get_accState", acc->get_accState(self, &v));
    clear();
    line(L"get_accHelp", acc->get_accHelp(self, &text));
    clear();
    line(L"get_accHelpTopic", acc->get_accHelpTopic(&text, self, &n));
    clear();
    line(L"get_accKeyboardShortcut", acc->get_accKeyboardShortcut(self, &text));
    clear();
    line(L"get_accFocus", acc->get_accFocus(&v));
    clear();
    line(L"get_accSelection", acc->get_accSelection(&v));
    clear();
    line(L"get_accDefaultAction", acc->get_accDefaultAction(self, &text));
    clear();
    // From here come calls that may act on the program, after the plain getters, whose answers
    // they could otherwise influence.
    line(L"accSelect", acc->accSelect(SELFLAG_TAKEFOCUS, self));
    line(L"accLocation", acc->accLocation(&l, &t, &w, &h, self));
    line(L"accNavigate", acc->accNavigate(NAVDIR_NEXT, self, &v));
    clear();
    // The point is the screen's corner. The answer may be an object rather than a number, and
    // clearing the VARIANT releases it.
    line(L"accHitTest", acc->accHitTest(0, 0, &v));
    clear();
    line(L"accDoDefaultAction", acc->accDoDefaultAction(self));
    line(L"put_accName", acc->put_accName(self, nullptr));
    line(L"put_accValue", acc->put_accValue(self, nullptr));
}

void CmdAccessible(const Options& options) {
    size_t next = 0;
    Target t = WaitTarget(options, next);
    const std::wstring& what = Arg(options, next++, L"tree, hit or do");
    // Stands before the pointers below, which must be released while COM is still initialised.
    ComScope com;
    ComPtr<IAccessible> acc;
    if (FAILED(AccessibleObjectFromWindow(t.hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(acc.Out()))) ||
        !acc)
        throw Failure{L"no accessible object for the window"};
    if (what == L"tree") {
        NoMoreArgs(options, next);
        Dump(acc.Get(), t.top, 0);
    } else if (what == L"hit") {
        POINT p{ToLong(Arg(options, next, L"x"), L"x"), ToLong(Arg(options, next + 1, L"y"), L"y")};
        NoMoreArgs(options, next + 2);
        // The point is given in the client area of the top-level window even when a selector picks
        // a child; accHitTest wants screen coordinates.
        ClientToScreen(t.top, &p);
        VARIANT hit;
        VariantInit(&hit);
        if (FAILED(acc->accHitTest(p.x, p.y, &hit))) throw Failure{L"the hit test failed"};
        // A child answers with its number. An empty VARIANT means that the point lies outside the
        // object.
        if (hit.vt != VT_I4) throw Failure{L"the hit test found no child"};
        Print(Describe(acc.Get(), hit.lVal, t.top));
    } else if (what == L"value") {
        LONG id = ToLong(Arg(options, next, L"child"), L"child");
        NoMoreArgs(options, next + 1);
        BSTR text = nullptr;
        if (acc->get_accValue(ChildId(id), &text) != S_OK) throw Failure{L"the child has no value"};
        Print(Taken(text));
    } else if (what == L"do") {
        LONG id = ToLong(Arg(options, next, L"child"), L"child");
        NoMoreArgs(options, next + 1);
        if (FAILED(acc->accDoDefaultAction(ChildId(id)))) throw Failure{L"the default action failed"};
    } else if (what == L"navigate") {
        LONG id = ToLong(Arg(options, next, L"child"), L"child");
        const std::wstring& way = Arg(options, next + 1, L"direction");
        NoMoreArgs(options, next + 2);
        static const struct {
            const wchar_t* name;
            LONG dir;
        } kWays[] = {{L"up", NAVDIR_UP},       {L"down", NAVDIR_DOWN}, {L"left", NAVDIR_LEFT},
                     {L"right", NAVDIR_RIGHT}, {L"next", NAVDIR_NEXT}, {L"previous", NAVDIR_PREVIOUS}};
        // The NAVDIR values start at 1, so 0 can stand for a word that was not found.
        LONG dir = 0;
        for (const auto& w : kWays)
            if (way == w.name) dir = w.dir;
        if (!dir) throw UsageError{L"not a direction: " + way};
        VARIANT end;
        VariantInit(&end);
        const HRESULT r = acc->accNavigate(dir, ChildId(id), &end);
        if (FAILED(r)) throw Failure{L"accNavigate failed"};
        // No neighbour in that direction is an answer, not an error: "none" is printed and the
        // exit code stays 0.
        if (r == S_FALSE || end.vt != VT_I4)
            Print(L"none");
        else
            Print(Describe(acc.Get(), end.lVal, t.top));
        VariantClear(&end);
    } else if (what == L"held") {
        LONG id = ToLong(Arg(options, next++, L"child"), L"child");
        ComPtr<IDispatch> child;
        // The child must have an object of its own; a child that is only a number of its parent
        // cannot be held.
        if (acc->get_accChild(ChildId(id), child.Out()) != S_OK || !child)
            throw Failure{L"no child object " + std::to_wstring(id)};
        ComPtr<IAccessible> held;
        if (FAILED(child->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(held.Out()))) || !held)
            throw Failure{L"the child object is no IAccessible"};
        BSTR name = nullptr;
        // Read before the commands run, as proof that the object answered while its window was
        // still as found.
        Print(L"name " + (held->get_accName(ChildId(CHILDID_SELF), &name) == S_OK ? Taken(name) : L"?"));
        // The commands to run meanwhile, each after "then".
        while (next < options.args.size()) {
            // The first test also steps over the word "then"; the second makes sure that a command
            // follows it.
            if (options.args[next++] != L"then" || next >= options.args.size())
                throw UsageError{L"held takes \"then COMMAND ARGS...\""};
            // With the options given to acc (--equals for a text to wait for).
            Options nested = options;
            // The nested command gets its own arguments, beginning with its window title, but
            // keeps the time-out and the other options. --events cannot be among them, since Run
            // refuses it for acc.
            nested.args.clear();
            const std::wstring command = options.args[next++];
            // Collects up to the next "then". "held 2 then close App then gone App" runs close
            // with App, then gone with App; "then" itself cannot be an argument there.
            while (next < options.args.size() && options.args[next] != L"then")
                nested.args.push_back(options.args[next++]);
            // A command that fails throws out of here, and the held object's answers are then not
            // printed.
            Dispatch(command, nested);
        }
        PrintHeldAnswers(held.Get());
    } else {
        throw UsageError{L"not an acc query: " + what};
    }
}

// --- win events ---

// Out of context: the system queues each event to this thread, which hears it only while it
// pumps messages. The child's name is read at once, as a screen reader would.
class EventListener {
public:
    explicit EventListener(HWND top) {
        DWORD pid = 0;
        GetWindowThreadProcessId(top, &pid);
        // The system's callback has no parameter for user data, so the listener is reached through
        // a static pointer. Hence one EventListener at a time. It is set before the hook exists,
        // so no event finds it empty.
        listener_ = this;
        // The process filter already leaves this process out; this Wine drops every event of a
        // filtered process when WINEVENT_SKIPOWNPROCESS is given too.
        hook_ = SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_NAMECHANGE, nullptr, Heard, pid, 0,
                                WINEVENT_OUTOFCONTEXT);
        if (!hook_) throw Failure{L"SetWinEventHook failed, error " + std::to_wstring(GetLastError())};
    }
    ~EventListener() {
        // Unhooked first, so no callback can come once the pointer is cleared.
        UnhookWinEvent(hook_);
        listener_ = nullptr;
    }
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    // Pumps until no event has come for a settling time, then prints what was heard.
    void Finish(ULONGLONG timeoutMs) {
        Deadline deadline(timeoutMs);
        // Counted from now, so a full settling time passes even when nothing was heard yet; events
        // still on their way get their chance.
        lastHeard_ = GetTickCount64();
        for (;;) {
            MSG msg;
            // Fetching messages is what lets the system call Heard. Events that came while the
            // action ran have waited for this.
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            // The deadline ends the wait for a program that keeps raising events and would not
            // fall silent for long enough.
            if (GetTickCount64() - lastHeard_ >= kSettleMs || deadline.Passed()) break;
            // Sleeps until something arrives or the poll time is over, so events are taken
            // promptly without a busy loop.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
        }
        for (const std::wstring& line : heard_)
            Print(line);
    }

private:
    static void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
        // Selections, states and places between them are not what the tests listen for.
        const bool told =
            event == EVENT_OBJECT_REORDER || event == EVENT_OBJECT_FOCUS || event == EVENT_OBJECT_NAMECHANGE;
        // The hook takes a range of event numbers, and others lie between the three wanted ones;
        // those are dropped here and do not prolong the wait in Finish.
        if (listener_ && told) listener_->Record(event, hwnd, object, child);
    }

    void Record(DWORD event, HWND hwnd, LONG object, LONG child) {
        // Restarts the settling time that Finish measures.
        lastHeard_ = GetTickCount64();
        // Reading the name waits on the program, and the next event may be heard meanwhile: the
        // line's place is taken first, so the lines keep the order the events came in.
        const size_t slot = heard_.size();
        heard_.emplace_back();
        // The question mark stays when the object cannot be reached or gives no name, which sets
        // it apart from a name that is empty.
        std::wstring name = L"?", description;
        ComPtr<IAccessible> acc;
        VARIANT which;
        VariantInit(&which);
        // Gives the object together with the child number to ask it about, so the same two calls
        // work for objects and for simple children.
        if (SUCCEEDED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object), static_cast<DWORD>(child),
                                                acc.Out(), &which)) &&
            acc) {
            BSTR text = nullptr;
            if (acc->get_accName(which, &text) == S_OK) name = Taken(text);
            text = nullptr;
            if (acc->get_accDescription(which, &text) == S_OK) description = Taken(text);
        }
        VariantClear(&which);
        const wchar_t* kind = event == EVENT_OBJECT_FOCUS     ? L"focus"
                              : event == EVENT_OBJECT_REORDER ? L"reorder"
                                                              : L"namechange";
        std::wstring objectText = object == OBJID_CLIENT   ? L"client"
                                  : object == OBJID_WINDOW ? L"window"
                                                           : std::to_wstring(object);
        // Reached by index, not by a reference kept from above: another event recorded during the
        // calls may have made the vector grow and move its strings.
        heard_[slot] = std::wstring(kind) + L" hwnd=" + Hex(hwnd) + L" object=" + objectText + L" child=" +
                       std::to_wstring(child) + L" name=\"" + Escaped(name) + L"\" description=\"" +
                       Escaped(description) + L"\"";
    }

    static inline EventListener* listener_ = nullptr;
    HWINEVENTHOOK hook_ = nullptr;
    ULONGLONG lastHeard_ = 0;
    std::vector<std::wstring> heard_;
};

void WithEvents(const Options& options, HWND top, const std::function<void()>& act) {
    if (!options.events) {
        act();
        return;
    }
    ComScope com;
    // The hook must be in place before the action, or its first events would be lost. If the
    // action throws, the hook is removed and nothing is printed.
    EventListener listener(top);
    act();
    listener.Finish(options.timeoutMs);
}

WPARAM ParseHeld(const std::wstring& list) {
    WPARAM flags = 0;
    size_t start = 0;
    // The comparison allows an empty last piece, so "left," and an empty list end in ParseButton's
    // usage error instead of being accepted. "left,right" gives 1 | 2, which is 3.
    while (start <= list.size()) {
        size_t comma = list.find(L',', start);
        std::wstring name =
            list.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        flags |= ParseButton(name).flag;
        if (comma == std::wstring::npos) break;
        start = comma + 1;
    }
    return flags;
}

// Options may stand before or after the command. The first word that is no option becomes the
// command and the later ones its arguments.
Options ParseOptions(int argc, wchar_t** argv, std::wstring& command) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::wstring arg = argv[i];
        // Takes the next word whatever it looks like and moves the loop past it, so --equals can
        // be given a text that itself begins with dashes.
        auto value = [&]() -> std::wstring {
            if (i + 1 >= argc) throw UsageError{L"missing value for " + arg};
            return argv[++i];
        };
        if (arg == L"--timeout") {
            // Fractions are allowed: 0.5 gives 500 ms. A word that is no number reads as 0 and is
            // refused below.
            double seconds = std::wcstod(value().c_str(), nullptr);
            if (seconds <= 0) throw UsageError{L"--timeout needs a positive number of seconds"};
            options.timeoutMs = static_cast<ULONGLONG>(seconds * 1000);
        } else if (arg == L"--class") {
            options.topClass = value();
        } else if (arg == L"--equals") {
            options.equals = value();
        } else if (arg == L"--contains") {
            options.contains = value();
        } else if (arg == L"--panel") {
            options.panel = static_cast<int>(ToLong(value(), L"--panel"));
        } else if (arg == L"--held") {
            options.held = ParseHeld(value());
        } else if (arg == L"--events") {
            options.events = true;
        } else if (StartsWith(arg, L"--")) {
            // Two dashes are reserved for options. A single dash passes through, which is how
            // negative coordinates reach the commands.
            throw UsageError{L"unknown option " + arg};
        } else if (command.empty()) {
            command = arg;
        } else {
            options.args.push_back(arg);
        }
    }
    return options;
}

int Run(int argc, wchar_t** argv) {
    std::wstring command;
    Options options = ParseOptions(argc, argv, command);
    // These are the commands that pass their action through WithEvents; elsewhere the option would
    // be ignored without a word, so it is refused.
    if (options.events && command != L"type" && command != L"command" && command != L"button" &&
        command != L"press" && command != L"click" && command != L"down")
        throw UsageError{L"--events goes with type, command, button, press, click or down"};
    Dispatch(command, options);
    return 0;
}

// Maps a command name to its function, for the command line and for the nested commands of "acc
// held". A name that is not listed, or none, is a usage error.
void Dispatch(const std::wstring& command, const Options& options) {
    if (command == L"wait")
        CmdWait(options);
    else if (command == L"gone")
        CmdGone(options);
    else if (command == L"count")
        CmdCount(options);
    else if (command == L"activate")
        CmdActivate(options);
    else if (command == L"list")
        CmdList(options);
    else if (command == L"text")
        CmdText(options);
    else if (command == L"status")
        CmdStatus(options);
    else if (command == L"tip")
        CmdTip(options);
    else if (command == L"painted")
        CmdPainted(options);
    else if (command == L"click" || command == L"down" || command == L"up" || command == L"move")
        CmdMouse(options, command);
    else if (command == L"key")
        CmdKey(options);
    else if (command == L"command")
        CmdCommand(options);
    else if (command == L"msgbox")
        CmdMessageBox(options);
    else if (command == L"press")
        CmdPress(options);
    else if (command == L"button")
        CmdButton(options);
    else if (command == L"settext")
        CmdSetText(options);
    else if (command == L"close")
        CmdClose(options);
    else if (command == L"setting")
        CmdSetting(options);
    else if (command == L"uifonts")
        CmdUiFonts(options);
    else if (command == L"dpi")
        CmdDpi(options);
    else if (command == L"type")
        CmdType(options);
    else if (command == L"acc")
        CmdAccessible(options);
    else
        throw UsageError{command.empty() ? L"missing command" : L"unknown command " + command};
}

} // namespace

// The one place where failures become exit codes. The exceptions unwind first, so remote memory,
// event hooks and COM objects are released before the program ends. Messages go to the error
// stream, which keeps the standard output to the results.
int wmain(int argc, wchar_t** argv) {
    try {
        return Run(argc, argv);
    } catch (const UsageError& e) {
        Write(STD_ERROR_HANDLE, L"qmdriver: " + e.message + L"\n" + kUsage);
        return 2;
    } catch (const Failure& e) {
        Write(STD_ERROR_HANDLE, L"qmdriver: " + e.message + L"\n");
        return 1;
    }
}
