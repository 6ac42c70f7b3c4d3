/*
 * Requests go through one pointer that is never null: a shell that fails every request stands in
 * until SetShell installs another.
 */
#include "platform/rtl/Shell.h"

#include "platform/rtl/FileIO.h"

namespace {

class TNoShell : public IShell {
public:
    int Open(const AnsiString&, void*) override { return kShellFileNotFound; }
};

TNoShell noShell;
IShell* currentShell = &noShell;

} // namespace

int IShell::OpenFile(const TPath& file, void* ownerWindow) {
    return Open(PathToAnsi(file), ownerWindow);
}

IShell& Shell() {
    return *currentShell;
}

IShell* SetShell(IShell* shell) {
    IShell* previous = currentShell == &noShell ? nullptr : currentShell;
    currentShell = shell ? shell : &noShell;
    return previous;
}
