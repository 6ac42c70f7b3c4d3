/*
 * Creates the group box's window and paints its background in layers: the container's own
 * background, the etched frame, then the caption. Each layer covers part of the one before, so the
 * order must stay. The caption is read from the control at each paint, and a changed text
 * therefore needs only an invalidation.
 */
#include "platform/win32/GroupBoxPeer.h"

#include "platform/win32/Win32Context.h"
#include "platform/win32/Win32Text.h"

void TGroupBoxPeer::Create(HWND parent) {
    TWinControl& box = Container();
    DWORD style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (box.Visible()) style |= WS_VISIBLE;
    if (!box.Enabled()) style |= WS_DISABLED;
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(Win32Context().NextControlId()));
    CreateHandle(kPanelClass, style, WS_EX_CONTROLPARENT, parent, DeviceBounds(), WideFrom932(box.Caption()),
                 true, id);
}

void TGroupBoxPeer::PaintBackground(HDC dc, const RECT& client) {
    TContainerPeer::PaintBackground(dc, client);
    TSelection font(dc, FontHandle());
    SIZE digit{};
    // A digit's height serves as the line height even for an empty caption. At 16 pixels the frame
    // starts 16 / 2 - 1 = 7 below the client's top.
    GetTextExtentPoint32W(dc, L"0", 1, &digit);
    // The frame runs through the middle of the caption's line, caption or not.
    RECT frame{client.left, client.top + digit.cy / 2 - 1, client.right, client.bottom};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const AnsiString& caption = Control().Caption();
    if (caption.empty()) return;
    std::wstring text = WideFrom932(caption);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    RECT label{client.left + Scale().Device(8), client.top, client.left + Scale().Device(8) + extent.cx,
               client.top + digit.cy};
    // Breaks the frame behind the caption; the text is drawn transparent, so the etched line would
    // otherwise run through it.
    FillRect(dc, &label, Win32Context().Gdi().Brush(Control().EffectiveColor()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Control().Enabled() ? ColorRef(Control().EffectiveFont().Color())
                                         : GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}
