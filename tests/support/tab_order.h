#pragma once

#include "window.h"

#include <string>
#include <vector>

namespace test {

// The names of the controls that Tab reaches as the window's table has them: by
// their places in the order, the disabled and the hidden left out. What every
// front end's own chain must match.
std::vector<std::string> tableTabChain(const wizard::Window& window);

}  // namespace test
