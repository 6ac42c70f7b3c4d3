#pragma once
// The one place that knows which peer realises which kind of control.
#include "platform/win32/Win32Peer.h"

class TFormPeer;

// Makes the window of one child of a realised container, and those of its children.
void RealiseChild(TControl& child, TWin32Peer& parent);
// The form's peer with its window, made when there is none (or its window went with its owner's).
TFormPeer* RealiseForm(TCustomForm& form);
