// A vehicle list file read from disk: every line, and only the lines, come out
// as names, in order.
#include "fuzz_support.h"
#include "paths.h"
#include "program_folder.h"
#include "text_lines.h"
#include "vehicle_list.h"

#include <QStringList>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString folder = fuzz::scratchFolder();
    fuzz::writeFile(core::nativePath(files::vehicleListFile(folder, files::Game::Gta3)), bytes);

    QStringList names;
    const files::VehicleListResult result = files::readVehicleList(
        folder, files::Game::Gta3, [&](const QString& name) { names.append(name); });
    fuzz::check(result == files::VehicleListResult::AllRead);

    QStringList expected;
    for (const QByteArray& line : fuzz::modelLines(bytes)) {
        expected.append(core::decodeText(line));
    }
    fuzz::check(names == expected);
    return 0;
}
