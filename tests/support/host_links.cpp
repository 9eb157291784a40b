#include "host_links.h"

#include "test_files.h"

#include <windows.h>

namespace test {

namespace fs = std::filesystem;

std::optional<std::string> unixName(const fs::path& path) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    const auto get = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (get == nullptr) {
        return std::nullopt;
    }
    char* name = get(path.wstring().c_str());
    if (name == nullptr) {
        return std::nullopt;
    }
    std::string text(name);
    HeapFree(GetProcessHeap(), 0, name);
    return text;
}

bool hostLink(const fs::path& target, const fs::path& link) {
    const std::optional<std::string> to = unixName(target);
    const std::optional<std::string> at = unixName(link);
    if (!to || !at) {
        return false;
    }
    // Split back into arguments the Windows way, as Wine hands them on.
    std::wstring command =
        L"ln -s \"" + test::native(*to).wstring() + L"\" \"" + test::native(*at).wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Wine does not wait on a host program's end: wait for its link.
    for (int waited = 0; waited < 10000; waited += 10) {
        if (GetFileAttributesW(link.wstring().c_str()) != INVALID_FILE_ATTRIBUTES) {
            return true;
        }
        Sleep(10);
    }
    return false;
}

std::wstring finalName(const fs::path& path) {
    HANDLE handle = CreateFileW(path.wstring().c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return {};
    }
    wchar_t name[1024];
    const DWORD length = GetFinalPathNameByHandleW(handle, name, 1024, FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    return length > 0 && length < 1024 ? fs::path(name).filename().wstring() : std::wstring();
}

}  // namespace test
