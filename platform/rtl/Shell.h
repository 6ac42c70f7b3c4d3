#pragma once
// The shell's open request: hands a file or address to the program the system associates with it.
#include "AnsiString.h"

#include "platform/rtl/Path.h"

class IShell {
public:
    virtual ~IShell() = default;
    // Opens target (code page 932) with the verb "open", no parameters, no working folder, shown
    // normally. ownerWindow is the native window of the form asking, or null. Returns the shell's
    // result: 32 or less is failure.
    virtual int Open(const AnsiString& target, void* ownerWindow) = 0;
    // The same for a document, whose path need not fit code page 932: it is handed to the program
    // registered for the type its name ends in (".htm"), and never runs itself, whatever it holds.
    // By default through its text.
    virtual int OpenFile(const TPath& file, void* ownerWindow);
};

// Result of the default shell, the system's "file not found".
inline constexpr int kShellFileNotFound = 2;

// The first line of the box that reports a failed request; the target follows directly.
inline constexpr const char* kShellFailedText = "ファイルが見つかりません，または開くことができません。\r";

constexpr bool ShellSucceeded(int result) {
    return result > 32;
}

// The shell in use; until one is installed every request fails with kShellFileNotFound.
IShell& Shell();
// Installs a shell the caller keeps alive; null puts the default back. Returns the previous one.
IShell* SetShell(IShell* shell);

inline int ShellOpen(const AnsiString& target, void* ownerWindow) {
    return Shell().Open(target, ownerWindow);
}
