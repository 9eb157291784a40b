#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Under Wine, the host's Unix links as Windows programs meet them: shown as the
// files they point to and followed by every call by name. Windows only.
namespace test {

// The host's name of a Windows path; nothing off Wine.
std::optional<std::string> unixName(const std::filesystem::path& path);

// Makes a host link at `link` to `target` with the host's own ln, which Wine
// starts as it starts any program.
bool hostLink(const std::filesystem::path& target, const std::filesystem::path& link);

// The name of what `path` ends at, links followed.
std::wstring finalName(const std::filesystem::path& path);

}  // namespace test
