#include "command_line.h"

#include "ascii_case.h"
#include "colour_file_replacement.h"
#include "game_colour_file.h"
#include "game_file.h"
#include "game_folder.h"
#include "original_colour_file.h"
#include "paint_shop_window.h"
#include "platform.h"
#include "repaint_check.h"
#include "settings_files.h"
#include "vehicle_list.h"
#include "welcome_window.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace wizard {

namespace {

constexpr std::string_view kRepaint = "repaint";
constexpr std::string_view kRestore = "restore";
constexpr std::string_view kShow = "show";
constexpr std::string_view kHelp = "--help";
constexpr std::string_view kShortHelp = "-h";

constexpr char kUsage[] =
    "Как звать меня из скриптов:\n"
    "  carpaint show ПАПКА_ИГРЫ                      палитра carcols.dat: номер и цвет #RRGGBB\n"
    "  carpaint show ПАПКА_ИГРЫ ТРАНСПОРТ            пары цветов транспорта: ЦВЕТ1,ЦВЕТ2\n"
    "  carpaint repaint ПАПКА_ИГРЫ ТРАНСПОРТ ПАРА...  перекрасить транспорт, ПАРА - ЦВЕТ1,ЦВЕТ2\n"
    "  carpaint restore ПАПКА_ИГРЫ                   вернуть весь carcols.dat, каким он был\n"
    "  carpaint restore ПАПКА_ИГРЫ ТРАНСПОРТ         вернуть родные цвета одному транспорту\n"
    "  carpaint --help                               эта подсказка\n"
    "ЦВЕТ - номер цвета палитры (от 0 до 255) или свой цвет #RRGGBB: если такого в палитре\n"
    "нет, я его туда добавлю. Пар - не больше восьми. Игру (GTA 3 или Vice City) я узнаю по её\n"
    "программе в папке. Выход: 0 - готово, 1 - отказ (почему - строчкой в stderr, и тогда я\n"
    "ничего не менял), 2 - команда набрана неправильно.\n";

std::string inQuotes(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

// A colour as a command names it: a palette number or a colour of its own.
struct ColourArgument {
    std::optional<int> index;
    core::Rgb rgb;
};

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = platform::lowerAscii(c);
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return std::nullopt;
}

// "0".."255" (at most three digits, so "007" is 7) or "#RRGGBB" in either case.
std::optional<ColourArgument> colourArgument(std::string_view text) {
    if (text.size() == 7 && text.front() == '#') {
        std::array<std::uint8_t, 3> parts{};
        for (std::size_t part = 0; part < 3; ++part) {
            const std::optional<int> high = hexDigit(text[1 + 2 * part]);
            const std::optional<int> low = hexDigit(text[2 + 2 * part]);
            if (!high || !low) {
                return std::nullopt;
            }
            parts[part] = static_cast<std::uint8_t>(*high * 16 + *low);
        }
        return ColourArgument{std::nullopt, {parts[0], parts[1], parts[2]}};
    }
    int index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (text.empty() || text.size() > 3 || text.front() < '0' || text.front() > '9' ||
        error != std::errc() || end != text.data() + text.size() || index > 255) {
        return std::nullopt;
    }
    return ColourArgument{index, {}};
}

using PairArgument = std::array<ColourArgument, 2>;

// The pairs as the command names them, checked for their form alone: the
// palette's numbers are the file's to tell.
std::string readPairs(const std::vector<std::string>& texts, std::vector<PairArgument>& pairs) {
    if (texts.size() > core::kGamePairLimit) {
        return "Игра берёт только первые восемь вариантов раскраски, так что девятый и все "
               "следующие в игре не появятся. Дай не больше восьми пар цветов - а пока я ничего "
               "не менял.";
    }
    for (const std::string& text : texts) {
        const std::size_t comma = text.find(',');
        if (comma == std::string::npos || comma == 0 || comma + 1 == text.size() ||
            text.find(',', comma + 1) != std::string::npos) {
            return "Пара цветов " + inQuotes(text) +
                   " не годится: нужно два цвета через запятую, например 0,12. Я ничего не менял.";
        }
        PairArgument pair;
        for (const std::string_view part :
             {std::string_view(text).substr(0, comma), std::string_view(text).substr(comma + 1)}) {
            const std::optional<ColourArgument> colour = colourArgument(part);
            if (!colour) {
                return "Цвет " + inQuotes(part) + " в паре " + inQuotes(text) +
                       " не годится: нужен номер цвета палитры от 0 до 255 или свой цвет вида "
                       "#RRGGBB. Я ничего не менял.";
            }
            pair[part.data() == text.data() ? 0 : 1] = *colour;
        }
        pairs.push_back(pair);
    }
    return {};
}

// The game folder a command works on, and the file in it that the wizard would
// repaint.
struct Place {
    std::string typed;   // as the command names it, for what is said of it
    std::string folder;  // joined, and full: the check of the repaint takes no other
    files::Game game = files::Game::ViceCity;
    GameFile file;
    std::vector<std::string> notes;  // what the player is told beside the result
};

std::string unusableFolder(const std::string& typed) {
    if (!files::isUsablePath(typed)) {
        return "В пути к папке с игрой есть невидимые символы: перевод строки или нулевой байт. С "
               "таким путём я работать не буду, так что я ничего не трогал.";
    }
    return "Путь к GTA указан неправильно: папки " + inQuotes(typed) + " нет. Я ничего не трогал.";
}

// The folder, its game told by its program (as the finder tells an install),
// and the colour file the game reads there, the VirtualStore's copy included.
std::string findPlace(const std::string& typed, const GamePlaces& places, Place& place) {
    place.typed = typed;
    if (typed.empty() || !files::isUsablePath(typed)) {
        return unusableFolder(typed);
    }
    std::string folder = platform::joinedFromSystem(typed);
    if (!platform::isFolder(folder)) {
        return unusableFolder(typed);
    }
    // A script's relative folder, taken from where it runs.
    if (!platform::nativePath(folder).is_absolute()) {
        const std::optional<std::string> full = platform::canonicalFolder(folder);
        if (!full) {
            return unusableFolder(typed);
        }
        folder = platform::joinedFromSystem(*full);
    }
    if (isDefinitiveEdition(folder)) {
        return "Похоже, это GTA Definitive Edition 2021 года: файла carcols.dat у неё нет, цвета "
               "транспорта она хранит совсем по-другому. Я умею перекрашивать только классические "
               "GTA 3 и Vice City, так что я ничего не трогал.";
    }
    const bool viceCity = holdsProgramOf(folder, files::Game::ViceCity);
    const bool gta3 = holdsProgramOf(folder, files::Game::Gta3);
    if (viceCity == gta3) {
        return std::string("В папке ") + inQuotes(typed) +
               (viceCity ? " лежат и gta3.exe, и gta-vc.exe" : " нет ни gta3.exe, ни gta-vc.exe") +
               ", так что я не знаю, GTA 3 это или Vice City. Я ничего не трогал.";
    }
    place.folder = folder;
    place.game = gta3 ? files::Game::Gta3 : files::Game::ViceCity;
    place.file = findGameFile(folder, place.game, places);
    if (place.file.virtualStoreCopy) {
        place.notes.push_back(
            "Windows подсовывает игре не carcols.dat из папки игры, а свою "
            "копию: " +
            inQuotes(place.file.colourFile) +
            ". Игра читает именно её, так что я "
            "работаю с ней.");
    }
    return {};
}

// Mod Loader may give the game one mod's file whole in place of
// data\carcols.dat: the command works on that one, as the game reads it. Where
// the mods decide the vehicle's colours otherwise, the player is told.
void followModLoader(Place& place, const std::string& vehicle) {
    if (!hasModLoader(place.folder)) {
        return;
    }
    const ModLoaderColours mods = findModLoaderColours(place.folder, vehicle);
    if (const std::optional<GameFile> whole = mods.wholeFileToRepaint()) {
        place.file = *whole;
        place.notes.push_back(
            "В папке игры стоит Mod Loader, и он даёт игре вместо "
            "data\\carcols.dat файл мода " +
            inQuotes(whole->colourFile) + ", так что я работаю с ним.");
        return;
    }
    const std::vector<std::string> deciding = mods.deciding();
    if (vehicle.empty() || deciding.empty()) {
        return;
    }
    std::string named;
    for (const std::string& file : deciding) {
        named += (named.empty() ? "" : ", ") + inQuotes(file);
    }
    place.notes.push_back("В папке игры стоит Mod Loader, и цвета " + inQuotes(vehicle) +
                          " в игре задаёт " + (deciding.size() == 1 ? "мод: " : "один из модов: ") +
                          named +
                          ". Пока он на месте, перекраска data\\carcols.dat в игре видна "
                          "не будет.");
}

// Why the colour file cannot be read, in the words of the paint shop's boxes;
// empty when it can.
std::string unreadableColourFile(const Place& place) {
    platform::ReadRefusal why = platform::ReadRefusal::None;
    if (platform::File::openToRead(place.file.colourFile, core::kColourFileSizeCap, &why)
            .isOpen()) {
        return {};
    }
    switch (why) {
        case platform::ReadRefusal::Missing:
            return "В папке " + inQuotes(place.typed) +
                   " нет data\\carcols.dat: или путь к игре не тот, или файл куда-то делся. Я "
                   "ничего не трогал.";
        case platform::ReadRefusal::NotAFile:
            return "На месте carcols.dat стоит не обычный файл, а что-то другое: папка, канал или "
                   "устройство. Такое я не читаю и не переписываю, так что ничего не менял.";
        case platform::ReadRefusal::TooLarge:
            return "Этот carcols.dat больше 64 МБ, а у игры он весит всего несколько килобайт. "
                   "Похоже, это вовсе не тот файл, так что я ничего не менял.";
        case platform::ReadRefusal::None:
        case platform::ReadRefusal::Failed:
            break;
    }
    return "Не получается прочитать " + inQuotes(place.file.colourFile) +
           ", так что я ничего не менял.";
}

// The vehicle as the game's list spells it: the list is the one the paint shop
// offers, and names compare as the game compares them, without case.
std::string findVehicle(const std::string& typed, const Place& place,
                        const std::string& vehicleListFolder, std::string& vehicle) {
    const char* list =
        place.game == files::Game::ViceCity ? files::kViceCityVehicleList : files::kGta3VehicleList;
    const files::VehicleListResult read =
        files::readVehicleList(vehicleListFolder, place.game, [&](const std::string& name) {
            if (vehicle.empty() && platform::sameIgnoringCase(name, typed)) {
                vehicle = name;
            }
        });
    if (read != files::VehicleListResult::AllRead) {
        vehicle.clear();
        return std::string("Не могу прочитать список транспорта ") + list +
               " в каталоге программы, а без него не знаю, что за транспорт " + inQuotes(typed) +
               ". Положи на его место настоящий список или переустанови прогу. Я ничего не трогал.";
    }
    if (vehicle.empty()) {
        return std::string("В списке транспорта ") + list + " нет " + inQuotes(typed) +
               ", так что перекрашивать нечего - я ничего не трогал. Может, ты указал папку "
               "другой игры?";
    }
    return {};
}

// `repainting`: the command would have changed the file.
std::string noVehicleLine(const std::string& vehicle, bool repainting = true) {
    return "В этом carcols.dat нет строчки для " + inQuotes(vehicle) +
           (repainting ? ", так что перекрашивать нечего - я ничего не менял." : ".") +
           " Может, ты указал папку другой игры?";
}

std::string hexOf(const core::Rgb& rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.red, rgb.green, rgb.blue);
    return text;
}

// What a repaint's result says when it is no success.
std::string rewriteRefusal(core::RewriteResult result, const Place& place,
                           const std::string& vehicle) {
    switch (result) {
        case core::RewriteResult::Success:
            return {};
        case core::RewriteResult::PathFailure:
            return "Путь к GTA указан неправильно: в папке " + inQuotes(place.typed) +
                   " нет data\\carcols.dat. Я ничего не менял.";
        case core::RewriteResult::OtherFailure:
            switch (core::rightToWrite(place.file.colourFile, place.file.folder)) {
                case core::WriteRight::ReadOnlyFile:
                    return "Файл " + inQuotes(place.file.colourFile) +
                           " помечен как \"только для чтения\", поэтому я ничего не менял. Сними "
                           "с него эту отметку и повтори команду.";
                case core::WriteRight::Denied:
                    return "У тебя нет прав на запись в папку " +
                           inQuotes(core::dataFolderOf(place.file.folder)) +
                           " или в её carcols.dat, поэтому я ничего не менял. Повтори команду от "
                           "имени того, кому можно туда писать.";
                case core::WriteRight::Granted:
                    break;
            }
            return kSomethingWrong.prompt;
        case core::RewriteResult::NoVehicleLine:
            return noVehicleLine(vehicle);
        case core::RewriteResult::LineTooLong:
            return "Раскраска вышла слишком длинной: больше 1023 символов в одной строчке. Игра "
                   "такую не переварит и вылетит при запуске, поэтому я ничего не записал.";
        case core::RewriteResult::NotAFile:
        case core::RewriteResult::TooLarge:
            return unreadableColourFile(place);
        case core::RewriteResult::Busy:
            return kAnotherRepaint.prompt;
        case core::RewriteResult::LockInTheWay:
            return lockInTheWay(place.file.folder).prompt;
        case core::RewriteResult::TempInTheWay:
            return tempInTheWay(place.file.folder).prompt;
        case core::RewriteResult::Refused:
            break;
    }
    return "Такую покраску я делать не стану: файл, транспорт или раскраска не те, что я "
           "перекрасил бы сам. Я ничего не менял.";
}

class Command {
  public:
    Command(const std::vector<std::string>& arguments, const std::string& vehicleListFolder,
            const GamePlaces& places, const CommandOutput& output)
        : m_arguments(arguments),
          m_vehicleListFolder(vehicleListFolder),
          m_places(places),
          m_output(output) {}

    int run() {
        const std::string& word = m_arguments.front();
        const std::size_t count = m_arguments.size();
        if (word == kHelp || word == kShortHelp) {
            m_output.out(kUsage);
            return kCommandDone;
        }
        if (word == kShow && (count == 2 || count == 3)) {
            return show();
        }
        if (word == kRestore && (count == 2 || count == 3)) {
            return restore();
        }
        if (word == kRepaint && count >= 4) {
            return repaint();
        }
        m_output.error(kUsage);
        return kBadCommandLine;
    }

  private:
    int refuse(const std::string& reason) {
        tellNotes();
        m_output.error(reason + "\n");
        return kCommandRefused;
    }

    void tellNotes() {
        for (const std::string& note : m_place.notes) {
            m_output.error(note + "\n");
        }
        m_place.notes.clear();
    }

    int done() {
        tellNotes();
        return kCommandDone;
    }

    // The folder, the vehicle when the command names one, and the file.
    std::string findAll(bool withVehicle) {
        if (std::string refused = findPlace(m_arguments[1], m_places, m_place); !refused.empty()) {
            return refused;
        }
        if (withVehicle) {
            if (std::string refused =
                    findVehicle(m_arguments[2], m_place, m_vehicleListFolder, m_vehicle);
                !refused.empty()) {
                return refused;
            }
        }
        followModLoader(m_place, m_vehicle);
        return unreadableColourFile(m_place);
    }

    int show() {
        if (std::string refused = findAll(m_arguments.size() == 3); !refused.empty()) {
            return refuse(refused);
        }
        const std::optional<core::GameColours> colours = core::readGameColours(
            m_place.file.colourFile,
            m_vehicle.empty() ? std::vector<std::string>{} : std::vector<std::string>{m_vehicle});
        if (!colours) {
            return refuse("Не получается прочитать " + inQuotes(m_place.file.colourFile) + ".");
        }
        std::string lines;
        if (m_vehicle.empty()) {
            for (int index = 0; index < static_cast<int>(colours->palette.size()); ++index) {
                const std::optional<core::Rgb> rgb = colours->palette.colour(index);
                lines += std::to_string(index) + " " + (rgb ? hexOf(*rgb) : "-") + "\n";
            }
        } else {
            const std::vector<core::ColourPair>* pairs = colours->pairsOf(m_vehicle);
            if (pairs == nullptr) {
                return refuse(noVehicleLine(m_vehicle, false));
            }
            for (const core::ColourPair& pair : *pairs) {
                lines += std::to_string(pair.main) + "," + std::to_string(pair.second) + "\n";
            }
        }
        m_output.out(lines);
        return done();
    }

    int repaint() {
        std::vector<PairArgument> pairs;
        if (std::string refused = readPairs({m_arguments.begin() + 3, m_arguments.end()}, pairs);
            !refused.empty()) {
            return refuse(refused);
        }
        if (std::string refused = findAll(true); !refused.empty()) {
            return refuse(refused);
        }
        const std::optional<core::Palette> palette = core::readPalette(m_place.file.colourFile);
        if (!palette) {
            return refuse("Не получается прочитать " + inQuotes(m_place.file.colourFile) +
                          ", так что я ничего не менял.");
        }
        std::string line = m_vehicle + ",";
        for (const PairArgument& pair : pairs) {
            for (const ColourArgument& colour : pair) {
                if (!colour.index) {
                    return refuse("Свой цвет " + hexOf(colour.rgb) +
                                  " в палитру я пока не добавляю, так что я ничего не менял.");
                }
                if (*colour.index >= static_cast<int>(palette->size())) {
                    return refuse("В палитре carcols.dat нет цвета номер " +
                                  std::to_string(*colour.index) + ": в ней " +
                                  (palette->empty()
                                       ? std::string("ни одного цвета")
                                       : "цвета от 0 до " + std::to_string(palette->size() - 1)) +
                                  ". Я ничего не менял.");
                }
                line += std::to_string(*colour.index) + ",";
            }
        }
        return write(line);
    }

    // The vehicle's line through the one check of every repaint from outside
    // the paint shop, the original kept first.
    int write(const std::string& line) {
        const RepaintRequest request{std::string(gameWord(m_place.game)), m_place.folder,
                                     m_place.file.colourFile, m_vehicle, line};
        core::KeptOriginal kept;
        const core::RewriteResult result =
            repaintChecked(request, m_vehicleListFolder, m_places, &kept);
        if (kept.result == core::KeptOriginal::Result::KeptUnderOwnName) {
            m_place.notes.push_back(
                "В папке data на месте carcols_original.dat лежит что-то, что "
                "я туда не клал, так что я его не трогал. Оригинал "
                "carcols.dat я сохранил рядом, в файле " +
                kept.name + ": его и вернёт carpaint restore.");
        }
        if (kept.result == core::KeptOriginal::Result::Lost &&
            result == core::RewriteResult::Success) {
            m_place.notes.push_back(originalLost(kept.name, kept.keptAt).prompt);
        }
        if (result != core::RewriteResult::Success) {
            return refuse(rewriteRefusal(result, m_place, m_vehicle));
        }
        return done();
    }

    int restore() {
        if (std::string refused = findAll(m_arguments.size() == 3); !refused.empty()) {
            return refuse(refused);
        }
        const std::string& folder = m_place.file.folder;
        const core::OriginalFile original = core::findOriginal(folder);
        if (const std::optional<Message> refused = wayBackRefused(original)) {
            return refuse(refused->prompt);
        }
        if (!m_vehicle.empty()) {
            return refuse(
                "Вернуть родные цвета одному транспорту я пока не умею, так что я "
                "ничего не менял.");
        }
        const core::RestoreResult restored = core::restoreOriginal(folder);
        if (restored != core::RestoreResult::Restored) {
            return refuse(wayBackResult(restored, original, folder).prompt);
        }
        return done();
    }

    const std::vector<std::string>& m_arguments;
    const std::string& m_vehicleListFolder;
    const GamePlaces& m_places;
    const CommandOutput& m_output;
    Place m_place;
    std::string m_vehicle;
};

}  // namespace

bool isScriptCommand(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return false;
    }
    const std::string& word = arguments.front();
    return word == kRepaint || word == kRestore || word == kShow || word == kHelp ||
           word == kShortHelp;
}

int runScriptCommand(const std::vector<std::string>& arguments,
                     const std::string& vehicleListFolder, const GamePlaces& places,
                     const CommandOutput& output) {
    if (!isScriptCommand(arguments)) {
        output.error(kUsage);
        return kBadCommandLine;
    }
    return Command(arguments, vehicleListFolder, places, output).run();
}

}  // namespace wizard
