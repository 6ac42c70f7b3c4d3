/*
 * Chooses a peer class by the control's dynamic type, hands the peer to the control and then
 * creates its window. Group boxes and panels go on to realise their children, so a whole tree is
 * built from the top down, each parent window before those inside it. Forms take a separate path.
 * Both entry points keep a peer whose window exists and replace one whose window is gone, so
 * repeated calls are harmless.
 */
#include "platform/win32/PeerFactory.h"

#include "platform/win32/ButtonPeer.h"
#include "platform/win32/EditPeer.h"
#include "platform/win32/FormPeer.h"
#include "platform/win32/GridPeer.h"
#include "platform/win32/GroupBoxPeer.h"
#include "platform/win32/LabelPeer.h"
#include "platform/win32/PanelPeer.h"
#include "platform/win32/StatusBarPeer.h"

#include <memory>

namespace {
// The control owns the peer; the returned pointer is only borrowed and ends with that ownership.
template <class P, class C> P* MakePeer(C& control, int dpi) {
    auto peer = std::make_unique<P>(control, dpi);
    P* raw = peer.get();
    control.SetPeer(std::move(peer));
    return raw;
}
} // namespace

void RealiseChild(TControl& child, TWin32Peer& parent) {
    if (auto* existing = dynamic_cast<TWin32Peer*>(child.Peer())) {
        if (existing->Handle()) return;
        child.TakePeer().reset(); // its window went with an earlier parent window
    }
    HWND parentWindow = parent.Handle();
    // A child window needs its parent's handle first, and a form among the children is left to
    // RealiseForm.
    if (!parentWindow || dynamic_cast<TCustomForm*>(&child)) return;
    const int dpi = parent.Scale().Dpi;
    if (auto* label = dynamic_cast<TLabel*>(&child)) {
        MakePeer<TLabelPeer>(*label, dpi)->Create(parentWindow);
    } else if (auto* bar = dynamic_cast<TStatusBar*>(&child)) {
        MakePeer<TStatusBarPeer>(*bar, dpi)->Create(parentWindow);
    } else if (auto* grid = dynamic_cast<TStringGrid*>(&child)) {
        MakePeer<TGridPeer>(*grid, dpi)->Create(parentWindow);
    } else if (auto* button = dynamic_cast<TButton*>(&child)) {
        MakePeer<TButtonPeer>(*button, dpi)->Create(parentWindow);
    } else if (auto* edit = dynamic_cast<TEdit*>(&child)) {
        MakePeer<TEditPeer>(*edit, dpi)->Create(parentWindow);
    } else if (auto* box = dynamic_cast<TGroupBox*>(&child)) {
        auto* peer = MakePeer<TGroupBoxPeer>(*box, dpi);
        peer->Create(parentWindow);
        peer->RealiseChildren();
    } else if (auto* container = dynamic_cast<TWinControl*>(&child)) {
        // The general class is tested last, since ahead of the group box it would take that too. A
        // control that matches no branch gets neither peer nor window.
        auto* peer = MakePeer<TPanelPeer>(*container, dpi);
        peer->Create(parentWindow);
        peer->RealiseChildren();
    }
}

TFormPeer* RealiseForm(TCustomForm& form) {
    auto* peer = dynamic_cast<TFormPeer*>(form.Peer());
    if (peer && peer->Handle()) return peer;
    // A window that went with its owner's is made again.
    if (peer) form.TakePeer().reset();
    auto fresh = std::make_unique<TFormPeer>(form);
    TFormPeer* raw = fresh.get();
    form.SetPeer(std::move(fresh));
    raw->Create();
    return raw;
}
