#pragma once
// The Windows headers, included after the platform's own: those declare names (MB_OK, IDOK,
// SHIFTJIS_CHARSET) that windows.h would otherwise turn into macros first.
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>
#include <imm.h>

// TRealisation::MessageBox and TApplication::MessageBox keep their names.
#undef MessageBox
