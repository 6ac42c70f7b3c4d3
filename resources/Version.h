// The one place for the program's version. CMake reads the four numbers from here,
// and Quillmere.rc builds its version resource from them; change them only here.
#pragma once

#define QUILLMERE_VERSION_MAJOR 2
#define QUILLMERE_VERSION_MINOR 6
#define QUILLMERE_VERSION_PATCH 2
#define QUILLMERE_VERSION_TWEAK 113

#define QUILLMERE_STRINGIZE2(x) #x
#define QUILLMERE_STRINGIZE(x) QUILLMERE_STRINGIZE2(x)

// "2.6.2.113": adjacent literals, joined by the compiler (and by windres).
// clang-format off
#define QUILLMERE_VERSION_TEXT \
    QUILLMERE_STRINGIZE(QUILLMERE_VERSION_MAJOR) "." QUILLMERE_STRINGIZE(QUILLMERE_VERSION_MINOR) "." \
    QUILLMERE_STRINGIZE(QUILLMERE_VERSION_PATCH) "." QUILLMERE_STRINGIZE(QUILLMERE_VERSION_TWEAK)
// clang-format on

#define QUILLMERE_PRODUCT_NAME "Quillmere"
// "2.6", and "Quillmere 2.6": the maker's line in the main window's status bar.
#define QUILLMERE_VERSION_SHORT_TEXT                                                                         \
    QUILLMERE_STRINGIZE(QUILLMERE_VERSION_MAJOR) "." QUILLMERE_STRINGIZE(QUILLMERE_VERSION_MINOR)
#define QUILLMERE_CREDIT_TEXT QUILLMERE_PRODUCT_NAME " " QUILLMERE_VERSION_SHORT_TEXT
#define QUILLMERE_EXE_NAME "Quillmere.exe"
#define QUILLMERE_COPYRIGHT "Copyright (C) 2026 Quillmere developers"
