#pragma once
// The shell's open request on Windows: ShellExecuteExW, a target read as code page 932, a file
// opened as a document of its type.
#include "platform/rtl/Shell.h"

class TWin32Shell final : public IShell {
public:
    int Open(const AnsiString& target, void* ownerWindow) override;
    int OpenFile(const TPath& file, void* ownerWindow) override;
};
