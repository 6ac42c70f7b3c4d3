// lockfile PATH [SECONDS [SHARE]]: opens an existing file without sharing it, as an editor holding the
// file would, prints "locked" once it holds it and keeps it until its standard input ends or SECONDS
// (default 60) pass. SHARE "rw" lets others read and write it meanwhile, but not delete or rename it.
// Exit code: 0 after holding the file, 1 when it cannot be opened, 2 bad usage.

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>

namespace {

constexpr DWORD kDefaultSeconds = 60;

void Write(DWORD which, const char* text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(which), text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

// Returns when the input reaches its end or cannot be read any more.
DWORD WINAPI DrainInput(void*) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(input, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || argc > 4) {
        Write(STD_ERROR_HANDLE, "usage: lockfile PATH [SECONDS [rw]]\n");
        return 2;
    }
    DWORD seconds = kDefaultSeconds;
    DWORD share = 0;
    if (argc == 4) {
        if (std::wcscmp(argv[3], L"rw") != 0) {
            Write(STD_ERROR_HANDLE, "lockfile: SHARE must be rw\n");
            return 2;
        }
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    }
    if (argc >= 3) {
        wchar_t* end = nullptr;
        seconds = std::wcstoul(argv[2], &end, 10);
        if (*argv[2] == L'\0' || *end != L'\0' || seconds == 0) {
            Write(STD_ERROR_HANDLE, "lockfile: SECONDS must be a positive whole number\n");
            return 2;
        }
    }
    // Share mode 0: no other open of the file succeeds while this handle lives.
    HANDLE file =
        CreateFileW(argv[1], GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Write(STD_ERROR_HANDLE,
              ("lockfile: cannot open the file, error " + std::to_string(GetLastError()) + "\n").c_str());
        return 1;
    }
    Write(STD_OUTPUT_HANDLE, "locked\n");
    HANDLE reader = CreateThread(nullptr, 0, DrainInput, nullptr, 0, nullptr);
    if (reader)
        WaitForSingleObject(reader, seconds * 1000);
    else
        Sleep(seconds * 1000);
    CloseHandle(file);
    Write(STD_OUTPUT_HANDLE, "released\n");
    return 0;
}
