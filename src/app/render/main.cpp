// carpaint-render GAME_FOLDER VEHICLE C1 C2 [C3 C4] OUT.bmp [ANGLE]: the
// picture the paint shop shows, drawn from the player's own game files into a
// BMP, for checks and bug reports. San Andreas, told by its program in the
// folder as the commands for scripts tell it, is drawn in four colours.
// Prints what it read, or why it could not.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game_colour_file.h"
#include "game_finder.h"
#include "platform.h"
#include "vehicle_loader.h"
#include "vehicle_picture.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The pane's size at 96 DPI.
constexpr int kWidth = 304;
constexpr int kHeight = 309;

void say(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

// Flushes stdout first, so that what say() printed comes out before the error when both streams go
// to the same place. The 1 it returns is the exit code: run() returns it straight on.
int fail(const std::string& text) {
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    return 1;
}

// from_chars stops at the first character it can't use without calling that an error, so the end
// is compared too: "12x" reads as 12 but leaves the x, and is refused. Empty text, "+5", " 5" and
// 256 are refused as well.
std::optional<int> colourIndex(std::string_view text) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 255) {
        return std::nullopt;
    }
    return value;
}

// from_chars takes a point for the decimals whatever the locale: "45.5" is read, while "45,5"
// stops at the comma and is refused by the check of the end.
std::optional<float> angle(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Lowest byte first, the order BMP wants, whatever the byte order of the machine: 3780 is 0xEC4,
// so in four bytes it goes out as C4 0E 00 00.
void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// A 32-bit BMP, rows bottom up as the format keeps them.
std::string bmp(const render::Image& image) {
    // Four bytes a pixel make each row a multiple of four, so the rows need no padding. A picture
    // of 304x309 takes 375744 bytes. The sizes in the header hold only while pixels has width x
    // height elements.
    const auto pixelBytes = static_cast<std::uint32_t>(image.pixels.size() * 4);
    std::string out;
    out += "BM";
    // The file header takes 14 bytes and the picture's header 40. Their sum is also where the
    // pixels start, written two lines below; a field added to or dropped from the headers would
    // shift the pixels away from it.
    put(out, 14 + 40 + pixelBytes, 4);
    put(out, 0, 4);
    put(out, 14 + 40, 4);
    put(out, 40, 4);
    put(out, static_cast<std::uint32_t>(image.width), 4);
    put(out, static_cast<std::uint32_t>(image.height), 4);
    put(out, 1, 2);
    put(out, 32, 2);
    put(out, 0, 4);  // uncompressed
    put(out, pixelBytes, 4);
    // The format counts in pixels per metre: 96 / 0.0254 is about 3780, once across and once down.
    put(out, 3780, 4);  // 96 DPI
    put(out, 3780, 4);
    put(out, 0, 4);
    put(out, 0, 4);
    // The height in the header is positive, which tells readers that the last row comes first;
    // going from the top here would turn the picture upside down.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t argb =
                image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                             static_cast<std::size_t>(x)];
            // The alpha is forced to 255, whatever the drawing left there. Lowest byte first,
            // 0x00102030 becomes 30 20 10 FF.
            put(out, argb | 0xFF000000U, 4);  // blue, green, red, alpha
        }
    }
    return out;
}

std::string rgbText(const core::Rgb& c) {
    return std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue);
}

// The game of the folder as its programs tell it: San Andreas' alone among
// them reads its files by its own rules; the loader tells the other two apart.
bool sanAndreasFolder(const std::string& gameFolder) {
    // A folder that also holds the program of another game isn't taken for San Andreas: run() then
    // allows two colours only and lets the loader work out the game.
    return wizard::holdsProgramOf(gameFolder, files::Game::SanAndreas) &&
           !wizard::holdsProgramOf(gameFolder, files::Game::ViceCity) &&
           !wizard::holdsProgramOf(gameFolder, files::Game::Gta3);
}

// Checks the form of the arguments before any file is read, and opens the picture only once the
// drawing is done, so a failure on the way leaves an older picture of that name as it was. Gives
// the exit code: 0, or the 1 of fail().
int run(const std::vector<std::string>& args) {
    // Two colours or four, the picture, the angle or not.
    if (args.size() < 5 || args.size() > 8) {
        return fail(
            "Как вызывать: carpaint-render ПАПКА_ИГРЫ МАШИНА ЦВЕТ1 ЦВЕТ2 [ЦВЕТ3 ЦВЕТ4] "
            "КАРТИНКА.bmp [УГОЛ]\n"
            "ЦВЕТ1 и ЦВЕТ2 — номера цветов из data\\carcols.dat, ЦВЕТ3 и ЦВЕТ4 — ещё два для San "
            "Andreas (без них там цвет 0), УГОЛ — поворот машины в градусах.");
    }
    // The count alone tells the forms apart: 5 or 6 arguments mean two colours, 7 or 8 mean four.
    // With 6 the picture is args[4] and the angle args[5]; with 8 they are args[6] and args[7].
    const std::size_t colourCount = args.size() >= 7 ? 4 : 2;
    const std::size_t pictureAt = 2 + colourCount;
    const bool withAngle = args.size() == pictureAt + 2;
    const std::string& gameFolder = args[0];
    const std::string& vehicleName = args[1];
    std::vector<int> indices;
    for (std::size_t i = 2; i < pictureAt; ++i) {
        const std::optional<int> index = colourIndex(args[i]);
        if (!index) {
            return fail("Цвет — это номер от 0 до 255, а не \"" + args[i] + "\"");
        }
        indices.push_back(*index);
    }
    render::View view;
    if (withAngle) {
        const std::optional<float> turn = angle(args[pictureAt + 1]);
        if (!turn) {
            return fail("Угол — это число градусов, а не \"" + args[pictureAt + 1] + "\"");
        }
        view.turn = *turn;
    }
    const bool sanAndreas = sanAndreasFolder(gameFolder);
    say("Папка игры: " + gameFolder + (sanAndreas ? " (San Andreas)" : ""));
    if (!sanAndreas && colourCount == 4) {
        return fail(
            "Четыре цвета бывают только у машин San Andreas, а в этой папке нет gta_sa.exe (или "
            "gta-sa.exe): здесь у машины два цвета.");
    }
    // San Andreas' car vehicles have colour 0 there, as the game gives them.
    indices.resize(4, 0);

    const std::string colourFile = gameFolder + "\\data\\carcols.dat";
    // Stays empty when either way of reading fails, so one check below serves both.
    std::optional<core::Palette> palette;
    if (sanAndreas) {
        // Its palette as it reads it: the first 128 colours.
        if (std::optional<core::SanAndreasColours> read =
                core::readSanAndreasColours(colourFile, {})) {
            palette = std::move(read->palette);
        }
    } else {
        palette = core::readPalette(colourFile);
    }
    if (!palette) {
        return fail("Не прочитался файл цветов " + colourFile);
    }
    say("Палитра: цветов " + std::to_string(palette->size()));
    std::vector<core::Rgb> colours;
    std::string said;
    // Outside San Andreas the two zeros added to indices are left alone. An index that
    // colourIndex() let through may still be missing here: 200 is in range, but a palette of 128
    // colours ends at 127.
    for (std::size_t i = 0; i < (sanAndreas ? 4 : 2); ++i) {
        const std::optional<core::Rgb> colour = palette->colour(indices[i]);
        if (!colour) {
            return fail("В палитре data\\carcols.dat нет цвета номер " +
                        std::to_string(indices[i]));
        }
        colours.push_back(*colour);
        said += std::string(i == 0 ? "Цвет " : ", цвет ") + std::to_string(i + 1) + ": " +
                std::to_string(indices[i]) + " (" + rgbText(*colour) + ")";
    }
    say(said);

    model::VehicleLoader loader = sanAndreas
                                      ? model::VehicleLoader(gameFolder, model::Game::SanAndreas)
                                      : model::VehicleLoader(gameFolder);
    const model::LoadedVehicle loaded = loader.load(vehicleName);
    if (!loaded.vehicle) {
        return fail(loaded.whyNot);
    }
    const model::Vehicle& vehicle = *loaded.vehicle;
    std::size_t triangles = 0;
    // One counter for each paint, counted from Paint::Primary, which lands in slot 0. This needs
    // the paints other than Own to follow Primary without a gap and to be four at most; a fifth
    // would write past the array.
    std::size_t painted[4] = {0, 0, 0, 0};
    for (const model::Mesh& mesh : vehicle.meshes) {
        triangles += mesh.triangles.size();
        for (const model::Material& material : mesh.materials) {
            if (material.paint != model::Paint::Own) {
                ++painted[static_cast<int>(material.paint) -
                          static_cast<int>(model::Paint::Primary)];
            }
        }
    }
    say("Машина: " + vehicle.name + ", деталей " + std::to_string(vehicle.meshes.size()) +
        ", треугольников " + std::to_string(triangles) + ", текстур " +
        std::to_string(vehicle.textures.size()) + ", материалов в цвет 1: " +
        std::to_string(painted[0]) + ", в цвет 2: " + std::to_string(painted[1]) +
        (sanAndreas ? ", в цвет 3: " + std::to_string(painted[2]) +
                          ", в цвет 4: " + std::to_string(painted[3])
                    : std::string()));

    // A material counts only with both a texture index of 0 or more and a strength above 0.
    std::size_t shining = 0;
    for (const model::Mesh& mesh : vehicle.meshes) {
        for (const model::Material& material : mesh.materials) {
            shining += material.reflection >= 0 && material.reflectionStrength > 0 ? 1 : 0;
        }
    }
    say("Отражение на краске: материалов " + std::to_string(shining));
    // A missing reflection is only reported; the vehicle is still drawn.
    for (const std::string& missing : vehicle.missingReflections) {
        say("Нет текстуры отражения " + missing + " (или её формат мне незнаком): рисую без неё");
    }
    std::string extras;
    for (const std::string& extra : vehicle.extras) {
        extras += (extras.empty() ? "" : ", ") + extra;
    }
    say("Дополнительные детали: " + (extras.empty() ? std::string("нет") : extras));

    render::Image image;
    image.width = kWidth;
    image.height = kHeight;
    // colours has just two elements outside San Andreas, so rgb(2) and rgb(3) may be called only
    // in the San Andreas branch below; the conditional operator evaluates no more than the branch
    // it picks.
    const auto rgb = [&](std::size_t i) {
        return render::Rgb{colours[i].red, colours[i].green, colours[i].blue};
    };
    const bool drawn =
        sanAndreas ? render::drawVehicle(vehicle, {rgb(0), rgb(1), rgb(2), rgb(3)}, view, image)
                   : render::drawVehicle(vehicle, rgb(0), rgb(1), view, image);
    if (!drawn) {
        // A picture of nothing is no picture.
        return fail(model::kNothingShown);
    }
    const std::string bytes = bmp(image);
    const std::string& picture = args[pictureAt];
    platform::File out = platform::File::open(picture, platform::File::Access::Write);
    // Closing counts as part of the writing, so an error that shows up only then is reported too.
    // The order matters: nothing is written unless the file opened.
    if (!out.isOpen() || !out.write(bytes.data(), bytes.size()) || !out.close()) {
        return fail("Не записалась картинка " + picture);
    }
    say("Картинка " + std::to_string(image.width) + "x" + std::to_string(image.height) +
        ", поворот " + (withAngle ? args[pictureAt + 1] : std::string("0")) + "°: " + picture);
    return 0;
}

}  // namespace

#ifdef _WIN32
// The arguments in UTF-16, whatever the code page: folder names may be Russian.
int wmain(int argc, wchar_t** argv) {
    // The messages are UTF-8 bytes, which the console would otherwise show in its own code page.
    SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        // With a length of -1 the size includes the closing zero: "ab" gives 3, and the resize
        // below cuts it back to 2. A failed call gives 0; the string then starts with one
        // character, so that size() - 1 can't wrap round, and ends up empty.
        const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, text.data(), size, nullptr, nullptr);
        text.resize(text.size() - 1);
        args.push_back(std::move(text));
    }
    return run(args);
}
#else
int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        // Arguments come in the locale's code page, as file names do.
        args.push_back(platform::decodeText(argv[i]));
    }
    return run(args);
}
#endif
