#include "vehicle_list.h"

#include "paths.h"
#include "text_lines.h"

#include <QFile>
#include <QFileInfo>

namespace files {

VehicleListResult readVehicleList(const QString& programFolder, Game game,
                                  const std::function<void(const QString&)>& take) {
    const QString native = core::nativePath(vehicleListFile(programFolder, game));
    QFile file(native);
    if (!file.open(QIODevice::ReadOnly)) {
        return QFileInfo::exists(native) ? VehicleListResult::Failed : VehicleListResult::Missing;
    }
    core::LineReader reader(file, 4096);
    QString name;
    for (;;) {
        switch (reader.readTextLine(name)) {
            case core::LineReader::Status::Piece:
                take(name);
                break;
            case core::LineReader::Status::EndOfFile:
                return VehicleListResult::AllRead;
            case core::LineReader::Status::Error:
                return VehicleListResult::Failed;
        }
    }
}

}  // namespace files
