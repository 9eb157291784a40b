// Rewrites a colour file over and over for the test that kills it part-way:
//   carpaint_rewrite_child <colour file> <game folder> <vehicle> <line> <other line> <count>
// Each call puts the next of the two paint-job lines in place, so every call
// changes the file. A count of 0 goes on until the process is killed. One byte
// on standard output says that the process has started and the first call begins.
#include "colour_file_rewriter.h"
#include "platform.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 7) {
        return 2;
    }
    // Arguments and file bytes in the locale's code page, as in the program.
    std::setlocale(LC_ALL, "");
    const auto arg = [&](int i) { return platform::decodeText(argv[i]); };
    const std::string lines[] = {arg(4), arg(5)};
    const long count = std::strtol(argv[6], nullptr, 10);
    std::fputc('+', stdout);
    std::fflush(stdout);
    for (long i = 0; count == 0 || i < count; ++i) {
        if (core::RewriteColourFile(arg(1), arg(2), arg(3), lines[i % 2]) !=
            core::RewriteResult::Success) {
            return 1;
        }
    }
    return 0;
}
