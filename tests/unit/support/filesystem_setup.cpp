#include "platform/headless/PosixFileSystem.h"

// Every test reads and writes real files, through the native file system.
namespace {
[[maybe_unused]] const bool installed = (SetFileSystem(&PosixFileSystem()), true);
} // namespace
