#include "text_file.h"

#include "platform.h"
#include "text_lines.h"

namespace files {

bool writeTextLines(const std::string& joinedPath, const std::vector<std::string>& lines) {
    platform::File file = platform::File::open(joinedPath, platform::File::Access::Write);
    if (!file.isOpen()) {
        return false;
    }
    core::FileSink sink(file);
    core::LineWriter writer(sink);
    for (const std::string& line : lines) {
        if (!writer.writeTextLine(line)) {
            return false;
        }
    }
    // A close that reports an error may have lost what was written.
    const bool written = writer.flush();
    return file.close() && written;
}

}  // namespace files
