#pragma once

#include <string>
#include <string_view>

namespace ui::win32 {

// The wizard's UTF-8 at the edge of the W functions.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

}  // namespace ui::win32
