#pragma once

#include "command_line.h"

namespace ui::win32 {

// Where carpaint.exe writes a command for scripts. It is a program with
// windows, to which Windows gives no console of its own: started from a
// console, it finds its standard output and error empty unless the parent
// redirected them, so it attaches the parent's console for the ones it lacks
// (and the C runtime's stdout and stderr are opened on it anew). A console
// takes the texts in UTF-16, whatever its code page; a file or a pipe in UTF-8.
class CommandConsole {
  public:
    CommandConsole();
    ~CommandConsole();
    CommandConsole(const CommandConsole&) = delete;
    CommandConsole& operator=(const CommandConsole&) = delete;

    const wizard::CommandOutput& output() const { return m_output; }

  private:
    bool m_attached = false;
    wizard::CommandOutput m_output;
};

}  // namespace ui::win32
