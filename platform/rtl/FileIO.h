#pragma once
// Whole-file reading and writing, with the run-time library's errors, on the installed file system
// (FileSystem.h).
#include "AnsiString.h"

#include "platform/rtl/Path.h"
#include <functional>
#include <string>
#include <string_view>

// A path as the user reads it, in code page 932, for messages.
AnsiString PathToAnsi(const TPath& path);
// The file a code page 932 text names.
TPath AnsiToPath(const AnsiString& text);

// All bytes of the file. Others may read the file meanwhile but not write it. onPiece, when given,
// sees the bytes in order as they arrive, about a mebibyte at a time, while they are still in the
// processor's caches. Throws EFOpenError when the file cannot be opened or read.
std::string ReadWholeFile(const TPath& path, const std::function<void(std::string_view piece)>& onPiece = {});

// Replaces the file's content by bytes, or leaves the old file exactly as it was: the bytes go to a
// new file beside it, flushed, which then takes the old one's place in one rename
// (docs/behaviour.md). Through a symbolic link the file it names is replaced and the link stays;
// a link to no file first gets that file, and a loop of links is refused. A
// file with several names is written in place, so that all names see it, but only once the new
// bytes are complete in a journal beside it, which the next read rolls forward should the rewrite
// be cut short (CompleteInterruptedSave). Temporary files of this pattern that earlier saves left
// beside an existing file are removed (docs/behaviour.md). Throws EFCreateError when the file cannot
// be created or replaced (missing folder, read-only or locked file), EWriteError when the bytes do
// not all reach the disk (disk full). When a file written in place can be given neither the new
// bytes nor its old ones back, the message says it may be damaged and names the journal.
void WriteFileSafely(const TPath& path, std::string_view bytes);

// Finishes a save of path that was cut short while it rewrote the file in place: when a journal of
// the file is beside it, the file is rewritten from the newest one, flushed, and the journals go.
// True when it did so. Throws EFCreateError when the file cannot be written, EFOpenError when the
// journal cannot be read, EWriteError when the rewrite fails; the journals then stay.
bool CompleteInterruptedSave(const TPath& path);
