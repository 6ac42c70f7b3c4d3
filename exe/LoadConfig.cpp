// The executable's load configuration, which the linker points the image's directory at. It holds
// one setting: the DLLs the exe imports, and the DLLs those import, are taken from the system
// folder only, never from the exe's own folder (Windows 10 1607 and later read it).
#include <windows.h>

#include <cstddef>

namespace {
constexpr IMAGE_LOAD_CONFIG_DIRECTORY32 LoadConfig() {
    IMAGE_LOAD_CONFIG_DIRECTORY32 config{};
    // Through SecurityCookie only: no safe exception handler table follows.
    config.Size = offsetof(IMAGE_LOAD_CONFIG_DIRECTORY32, SEHandlerTable);
    // DependentLoadFlags.
    config.Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32;
    return config;
}
} // namespace

extern "C" const IMAGE_LOAD_CONFIG_DIRECTORY32 _load_config_used = LoadConfig();
