#pragma once
// The Windows headers with the control model they realise.
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <windows.h>

#include <commctrl.h>
#include <imm.h>
#include <windowsx.h>
