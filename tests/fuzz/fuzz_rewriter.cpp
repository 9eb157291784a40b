// The colour-file rewriter on a small file in a temporary game folder, held to
// a plain model: matching lines replaced, every other line kept byte for byte,
// every line ended with CR LF, and no temporary file left.
#include "colour_file_rewriter.h"
#include "fuzz_support.h"
#include "text_lines.h"

#include <algorithm>
#include <cstdint>

namespace {

// The first bytes of the input give a field's length, then the field; what
// is left is the colour file.
QByteArrayView takeField(QByteArrayView& input, qsizetype longest) {
    if (input.isEmpty()) {
        return {};
    }
    const qsizetype length =
        std::min<qsizetype>(static_cast<uint8_t>(input[0]) % (longest + 1), input.size() - 1);
    const QByteArrayView field = input.sliced(1, length);
    input = input.sliced(1 + length);
    return field;
}

bool isVehiclesLine(QByteArrayView line, QByteArrayView name) {
    if (name.isEmpty() || !line.startsWith(name)) {
        return false;
    }
    if (line.size() == name.size()) {
        return true;
    }
    const char next = line[name.size()];
    return next == ',' || next == ' ' || next == '\t';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString vehicle = core::decodeText(takeField(input, 15));
    const QString paintJob = core::decodeText(takeField(input, 31));
    const QByteArrayView colourFile = input;

    const QString game = fuzz::scratchFolder() + QStringLiteral("/game");
    static const bool made = QDir().mkpath(game + QStringLiteral("/data"));
    fuzz::check(made);
    const QString colourPath = game + QStringLiteral("/data/carcols.dat");
    fuzz::writeFile(colourPath, colourFile);

    const core::RewriteResult result = core::RewriteColourFile(
        game + QStringLiteral("\\data\\carcols.dat"), game, vehicle, paintJob);

    const std::optional<QByteArray> name = core::encodeText(vehicle);
    const std::optional<QByteArray> replacement = core::encodeText(paintJob);
    QFile rewritten(colourPath);
    fuzz::check(rewritten.open(QIODevice::ReadOnly));
    const QByteArray after = rewritten.readAll();
    if (!replacement) {
        // A paint-job line the code page cannot hold is refused before any write.
        fuzz::check(result == core::RewriteResult::OtherFailure && after == colourFile);
        return 0;
    }
    fuzz::check(result == core::RewriteResult::Success);
    QByteArray expected;
    for (const QByteArray& line : fuzz::modelLines(colourFile)) {
        expected += (name && isVehiclesLine(line, *name) ? *replacement : line) + "\r\n";
    }
    fuzz::check(after == expected);
    fuzz::check(!QFile::exists(game + QStringLiteral("/data/carcols_mod.dat")));
    return 0;
}
