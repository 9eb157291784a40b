#include "command_console.h"

#include "text.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace ui::win32 {

namespace {

// A handle the parent gave: a console, a file or a pipe. A program with
// windows started from a console without redirection gets none, or one of
// no kind.
bool usable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void writeTo(DWORD which, std::string_view utf8) {
    const HANDLE handle = GetStdHandle(which);
    if (!usable(handle) || utf8.empty()) {
        return;
    }
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = widen(utf8);
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    // A short write to a pipe goes on from where it stopped.
    std::size_t done = 0;
    while (done < utf8.size()) {
        DWORD written = 0;
        if (!WriteFile(handle, utf8.data() + done, static_cast<DWORD>(utf8.size() - done), &written,
                       nullptr) ||
            written == 0) {
            return;
        }
        done += written;
    }
}

// The console's own output, opened anew for a standard handle that was empty.
void openOnTheConsole(DWORD which, std::FILE* stream) {
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        return;
    }
    SetStdHandle(which, console);
    std::FILE* reopened = nullptr;
    _wfreopen_s(&reopened, L"CONOUT$", L"w", stream);
}

}  // namespace

CommandConsole::CommandConsole() {
    const bool out = usable(GetStdHandle(STD_OUTPUT_HANDLE));
    const bool error = usable(GetStdHandle(STD_ERROR_HANDLE));
    if ((!out || !error) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        m_attached = true;
        if (!out) {
            openOnTheConsole(STD_OUTPUT_HANDLE, stdout);
        }
        if (!error) {
            openOnTheConsole(STD_ERROR_HANDLE, stderr);
        }
    }
    m_output.out = [](std::string_view text) { writeTo(STD_OUTPUT_HANDLE, text); };
    m_output.error = [](std::string_view text) { writeTo(STD_ERROR_HANDLE, text); };
}

CommandConsole::~CommandConsole() {
    if (m_attached) {
        FreeConsole();
    }
}

}  // namespace ui::win32
