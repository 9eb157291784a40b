/*
 * Runs one command given on the command line: show a palette or a vehicle's colours, repaint a
 * vehicle, or restore the original colours. runScriptCommand() turns away words it doesn't know
 * and hands the rest to a Command, which finds the folder, the game, the vehicle and the colour
 * file in that order, since a later step uses what an earlier one filled in. The helper steps
 * return a finished refusal text, and an empty string means go on. Results go to the output
 * channel, while refusals and notes go to the error channel. Repaint and single-vehicle restore
 * both end in Command::write(), so they share one check and one set of refusals.
 */
#include "command_line.h"

#include "ascii_case.h"
#include "colour_file_replacement.h"
#include "game_colour_file.h"
#include "game_file.h"
#include "game_folder.h"
#include "game_vehicle_list.h"
#include "listed_words.h"
#include "original_colour_file.h"
#include "paint_shop_window.h"
#include "platform.h"
#include "repaint_check.h"
#include "settings_files.h"
#include "vehicle_list.h"
#include "welcome_window.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace wizard {

namespace {

// isScriptCommand() and Command::run() both compare against these words. A new command has to be
// added to both, or it's turned away before run() sees it.
constexpr std::string_view kRepaint = "repaint";
constexpr std::string_view kRestore = "restore";
constexpr std::string_view kShow = "show";
constexpr std::string_view kHelp = "--help";
constexpr std::string_view kShortHelp = "-h";

// Printed to the output channel for a help request and to the error channel for a malformed
// command. The exit numbers promised here must agree with kCommandDone, kCommandRefused and
// kBadCommandLine, and the limits with those the checks below use.
constexpr char kUsage[] =
    "Как звать меня из скриптов:\n"
    "  carpaint show ПАПКА_ИГРЫ                      палитра carcols.dat: номер и цвет #RRGGBB\n"
    "  carpaint show ПАПКА_ИГРЫ ТРАНСПОРТ            пары цветов транспорта: ЦВЕТ1,ЦВЕТ2\n"
    "  carpaint repaint ПАПКА_ИГРЫ ТРАНСПОРТ ПАРА...  перекрасить транспорт, ПАРА - ЦВЕТ1,ЦВЕТ2\n"
    "  carpaint restore ПАПКА_ИГРЫ                   вернуть весь carcols.dat, каким он был\n"
    "  carpaint restore ПАПКА_ИГРЫ ТРАНСПОРТ         вернуть родные цвета одному транспорту\n"
    "  carpaint --help                               эта подсказка\n"
    "ЦВЕТ - номер цвета палитры (от 0 до 255) или свой цвет #RRGGBB: если такого в палитре\n"
    "нет, я его туда добавлю. Пар - не больше восьми. Игру (GTA 3, Vice City или San Andreas) я\n"
    "узнаю по её программе в папке. Выход: 0 - готово, 1 - отказ (почему - строчкой в stderr, и\n"
    "тогда я ничего не менял), 2 - команда набрана неправильно.\n"
    "В San Andreas у транспорта из раздела car4 по четыре цвета на вариант: вместо пары там\n"
    "ЦВЕТ1,ЦВЕТ2,ЦВЕТ3,ЦВЕТ4, и show выводит их так же. Номера палитры у San Andreas - от 0 до\n"
    "127: больше 128 цветов игра не берёт.\n";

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
    // Empty when the colour was given as #RRGGBB, and then rgb holds it. When a number is set, rgb
    // is just a default value and must not be read as the colour.
    std::optional<int> index;
    core::Rgb rgb;
};

// "0".."255" (at most three digits, so "007" is 7) or "#RRGGBB" in either case.
std::optional<ColourArgument> colourArgument(std::string_view text) {
    // A leading # commits the text to the hex form, so a malformed one is refused here and isn't
    // tried as a number.
    if (text.starts_with('#')) {
        const std::optional<core::Rgb> rgb = core::rgbOfHex(text);
        if (!rgb) {
            return std::nullopt;
        }
        return ColourArgument{std::nullopt, *rgb};
    }
    int index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // The first character must be a digit because from_chars accepts a minus sign. Comparing end
    // with the end of the text refuses trailing characters: "12a" stops after "12". "0007" fails
    // on length and "256" on range, while "255" passes. Whether the palette really has that number
    // is checked later, in Command::repaint().
    if (text.empty() || text.size() > 3 || text.front() < '0' || text.front() > '9' ||
        error != std::errc() || end != text.data() + text.size() || index > 255) {
        return std::nullopt;
    }
    return ColourArgument{index, {}};
}

// One variant as the command names it: two colours, or four for a vehicle of
// San Andreas' car4.
using VariantArgument = std::vector<ColourArgument>;

// The text says eight in words, while Command::repaint() compares with core::kGamePairLimit, so
// the two have to change together.
constexpr char kNinthVariant[] =
    "Игра берёт только первые восемь вариантов раскраски, так что девятый и все следующие в игре "
    "не появятся. Дай не больше восьми пар цветов - а пока я ничего не менял.";

// The variants as the command names them, `perVariant` colours each, checked
// for their form alone: the palette's numbers are the file's to tell.
// `vehicle` is named where a San Andreas vehicle's section decides the count.
std::string readVariants(const std::vector<std::string>& texts, std::size_t perVariant,
                         const std::string& sanAndreasVehicle,
                         std::vector<VariantArgument>& variants) {
    // The count of colours picks the wording, and a non-empty sanAndreasVehicle picks it further.
    // An empty name stands for the other two games, whose messages mention no section and give 255
    // as the highest number.
    const bool four = perVariant == 4;
    const std::string noun = four ? "четвёрке" : "паре";
    for (const std::string& text : texts) {
        std::vector<std::string_view> parts;
        // Splits at commas and keeps empty parts. "0,12" finds the comma at 1 and gives "0", then
        // starts at 2, finds no further comma and gives "12". "0,12," gives a third, empty part,
        // so a trailing comma is refused below. The parts are views into text, which outlives
        // them.
        for (std::size_t from = 0;;) {
            const std::size_t comma = text.find(',', from);
            parts.push_back(std::string_view(text).substr(from, comma - from));
            if (comma == std::string::npos) {
                break;
            }
            from = comma + 1;
        }
        const bool shaped = parts.size() == perVariant &&
                            std::none_of(parts.begin(), parts.end(),
                                         [](std::string_view part) { return part.empty(); });
        // The three refusals go from the most specific to the most general. For a San Andreas
        // vehicle with two colours a variant, "0,1,2,3" gets the middle one, which explains that
        // its section takes pairs, while "0,1,2" falls through to the last.
        if (!shaped && four) {
            return "Четвёрка цветов " + inQuotes(text) + " не годится: у " +
                   inQuotes(sanAndreasVehicle) +
                   " в carcols.dat раздел car4, по четыре цвета на вариант, так что нужно четыре "
                   "цвета через запятую, например 0,1,2,3. Я ничего не менял.";
        }
        if (!shaped && !sanAndreasVehicle.empty() && parts.size() == 4) {
            return "Пара цветов " + inQuotes(text) + " не годится: у " +
                   inQuotes(sanAndreasVehicle) +
                   " в carcols.dat раздел car, по два цвета на вариант, так что нужно два цвета "
                   "через запятую, например 0,12. Я ничего не менял.";
        }
        if (!shaped) {
            return "Пара цветов " + inQuotes(text) +
                   " не годится: нужно два цвета через запятую, например 0,12. Я ничего не менял.";
        }
        VariantArgument variant;
        for (const std::string_view part : parts) {
            // The first bad colour ends the whole reading. Variants accepted before it stay in the
            // caller's vector, so the vector is of use only after an empty return.
            const std::optional<ColourArgument> colour = colourArgument(part);
            if (!colour) {
                return "Цвет " + inQuotes(part) + " в " + noun + " " + inQuotes(text) +
                       " не годится: нужен номер цвета палитры от 0 до " +
                       (sanAndreasVehicle.empty() ? "255" : "127") +
                       " или свой цвет вида #RRGGBB. Я ничего не менял.";
            }
            variant.push_back(*colour);
        }
        variants.push_back(std::move(variant));
    }
    return {};
}

// "a", "a и b", "a, b и c".
// The game folder a command works on, and the file in it that the wizard would
// repaint.
struct Place {
    std::string typed;   // as the command names it, for what is said of it
    std::string folder;  // joined, and full: the check of the repaint takes no other
    files::Game game = files::Game::ViceCity;
    GameFile file;
    std::vector<std::string> notes;  // what the player is told beside the result
};

// Chooses between the two reasons for refusing a folder. The first text leaves the typed path out,
// because a line feed in it would split the single line a script reads.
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
    // Stored before the first check, because later refusals name the folder as the command typed
    // it, not in its joined or full form.
    place.typed = typed;
    if (typed.empty() || !files::isUsablePath(typed)) {
        return unusableFolder(typed);
    }
    std::string folder = platform::joinedFromSystem(typed);
    // The folder must exist before it's made absolute. A canonical path that can't be had
    // afterwards gets the same refusal as a missing folder.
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
    // Both Definitive Edition checks come before the search for game programs, so such a folder
    // gets its own explanation whatever programs it holds.
    if (isSanAndreasDefinitiveEdition(folder)) {
        return "Похоже, это GTA: San Andreas Definitive Edition 2021 года: файла carcols.dat у неё "
               "нет, цвета транспорта она хранит совсем по-другому. Я умею перекрашивать только "
               "классическую San Andreas, так что я ничего не трогал.";
    }
    if (isDefinitiveEdition(folder)) {
        return "Похоже, это GTA Definitive Edition 2021 года: файла carcols.dat у неё нет, цвета "
               "транспорта она хранит совсем по-другому. Я умею перекрашивать только классические "
               "GTA 3 и Vice City, так что я ничего не трогал.";
    }
    // The three answers are gathered independently, so that a folder with several games is refused
    // instead of being taken for whichever game was asked about first.
    const bool viceCity = holdsProgramOf(folder, files::Game::ViceCity);
    const bool gta3 = holdsProgramOf(folder, files::Game::Gta3);
    const bool sanAndreas = holdsProgramOf(folder, files::Game::SanAndreas);
    if (viceCity && gta3 && !sanAndreas) {
        return "В папке " + inQuotes(typed) +
               " лежат и gta3.exe, и gta-vc.exe, так что я не знаю, GTA 3 это или Vice City. Я "
               "ничего не трогал.";
    }
    // No known program at all. This must stand before the choice of game below, which falls back
    // to Vice City when neither of the other two is found.
    if (!viceCity && !gta3 && !sanAndreas) {
        return "В папке " + inQuotes(typed) +
               " нет ни gta3.exe, ни gta-vc.exe, ни gta_sa.exe (или gta-sa.exe), так что я не "
               "знаю, GTA 3 это, Vice City или San Andreas. Я ничего не трогал.";
    }
    // Adds the answers as 0 or 1. GTA 3 with San Andreas gives 1 + 0 + 1 = 2 and is refused with
    // both names listed. GTA 3 with Vice City alone has already been answered above, so from here
    // on exactly one answer is true.
    if (int{viceCity} + int{gta3} + int{sanAndreas} > 1) {
        std::vector<std::string> games;
        for (const auto& [holds, name] :
             {std::pair{gta3, "GTA 3"}, std::pair{viceCity, "Vice City"},
              std::pair{sanAndreas, "San Andreas"}}) {
            if (holds) {
                games.push_back(name);
            }
        }
        return "В папке " + inQuotes(typed) +
               " лежат программы разных игр: " + listedInWords(games) +
               ", так что я не знаю, какая из них здесь. Я ничего не трогал.";
    }
    // From here the place is filled in. A refusal further up leaves the folder and the file at
    // their defaults.
    place.folder = folder;
    place.game = gta3         ? files::Game::Gta3
                 : sanAndreas ? files::Game::SanAndreas
                              : files::Game::ViceCity;
    place.file = findGameFile(folder, place.game, places);
    // A note and not a refusal: the command goes on with the copy, but the player learns that the
    // file changed isn't the one in the game folder.
    if (place.file.virtualStoreCopy) {
        place.notes.push_back(
            "Windows подсовывает игре не carcols.dat из папки игры, а свою копию: " +
            inQuotes(place.file.colourFile) + ". Игра читает именно её, так что я работаю с ней.");
    }
    return {};
}

// Mod Loader may give the game one mod's file whole in place of
// data\carcols.dat: the command works on that one, as the game reads it. Where
// the mods decide the vehicle's colours otherwise, the player is told.
void followModLoader(Place& place, const std::string& vehicle) {
    // Runs after the vehicle is found, because the mods are asked about the name as the list
    // spells it, and before the file is opened, because it may switch to another file. The name is
    // empty when the command covers the whole file.
    if (!hasModLoader(place.folder)) {
        return;
    }
    const ModLoaderColours mods = findModLoaderColours(place.folder, vehicle);
    // Replaces place.file as a whole, folder included, so the later rights check and the search
    // for the kept original follow the mod's file. The return skips the note below, which speaks
    // of data\carcols.dat.
    if (const std::optional<GameFile> whole = mods.wholeFileToRepaint()) {
        place.file = *whole;
        place.notes.push_back(
            "В папке игры стоит Mod Loader, и он даёт игре вместо data\\carcols.dat файл мода " +
            inQuotes(whole->colourFile) + ", так что я работаю с ним.");
        return;
    }
    const std::vector<std::string> deciding = mods.deciding();
    // Without a vehicle there are no particular colours to warn about. The warning doesn't stop
    // the command: the file is still worked on, though the change won't show in the game while the
    // mod is there.
    if (vehicle.empty() || deciding.empty()) {
        return;
    }
    std::string named;
    for (const std::string& file : deciding) {
        named += (named.empty() ? "" : ", ") + inQuotes(file);
    }
    place.notes.push_back(
        "В папке игры стоит Mod Loader, и цвета " + inQuotes(vehicle) + " в игре задаёт " +
        (deciding.size() == 1 ? "мод: " : "один из модов: ") + named +
        ". Пока он на месте, перекраска data\\carcols.dat в игре видна не будет.");
}

// Why the colour file cannot be read, in the words of the paint shop's boxes;
// empty when it can.
std::string unreadableColourFile(const Place& place) {
    // Just a trial opening, made to learn the reason for a failure. The temporary is gone by the
    // end of the condition, and the real read opens the file anew, so readers of the file still
    // have to handle a failure of their own.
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
        // None shares the general answer, so a failed opening that left no reason still gives a
        // text and isn't taken for success.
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
    const std::string list(files::vehicleListName(place.game));
    // The callback keeps the first name that matches and fills vehicle only while it's empty, so
    // the caller must pass an empty string. It stores the list's spelling, which from then on is
    // used in lookups, messages and the written line.
    const GameVehicleList found = readGameVehicleList(
        place.game, place.folder, vehicleListFolder, [&](const std::string& name) {
            if (vehicle.empty() && platform::sameIgnoringCase(name, typed)) {
                vehicle = name;
            }
        });
    const files::VehicleListResult read = found.result;
    // A list read in part may already have given a match. The name is cleared so that nothing is
    // decided on an incomplete list.
    if (read != files::VehicleListResult::AllRead) {
        vehicle.clear();
        return std::string("Не могу прочитать список транспорта ") + list +
               " в каталоге программы, а без него не знаю, что за транспорт " + inQuotes(typed) +
               ". Положи на его место настоящий список или переустанови прогу. Я ничего не трогал.";
    }
    // San Andreas' own definitions: a line of a vehicle they lack stops the
    // game as it starts.
    if (vehicle.empty() && found.source == VehicleListSource::GameDefinitions) {
        return "В описаниях транспорта San Andreas (data\\vehicles.ide и файлы, что называют "
               "data\\default.dat и data\\gta.dat) нет " +
               inQuotes(typed) +
               " - такого транспорта игра не знает, а строчка с ним в carcols.dat не даст ей "
               "запуститься, так что я ничего не трогал.";
    }
    // Reached when the names came from any source other than the game's own definitions. The text
    // then names the list to look in and suggests that the folder may belong to another game.
    if (vehicle.empty()) {
        return std::string("В списке транспорта ") + list + " нет " + inQuotes(typed) +
               " - такого транспорта я не знаю, так что ничего не трогал. Может, ты указал папку "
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

// Lists the colours that don't fit and the palette numbers that hold repeated colours, so the
// player can see which entries could be given up. The counts choose between the singular and
// plural wording.
std::string paletteFull(const core::Palette& palette, const core::NewColours& added,
                        std::size_t limit = core::Palette::kMaxColours) {
    std::vector<std::string> colours;
    for (const core::Rgb& rgb : added.colours) {
        colours.push_back(core::hexOf(rgb));
    }
    const std::string repeated = repeatedColourNumbers(palette);
    return "В палитре carcols.dat занято уже " + std::to_string(palette.size()) + " из " +
           std::to_string(limit) + " цветов, что берёт игра, так что " +
           (colours.size() == 1 ? "свой цвет " : "свои цвета ") + listedInWords(colours) +
           (colours.size() == 1 ? " туда не влезет" : " туда не влезут") +
           " - я ничего не менял. " +
           (repeated.empty() ? std::string("Повторов в ней нет.")
                             : "Одинаковые цвета стоят в ней под номерами " + repeated + ".");
}

constexpr char kNoPaletteSection[] =
    "В этом carcols.dat нет раздела col с палитрой перед разделом car, так что свой цвет "
    "добавить некуда - я ничего не менял.";
constexpr char kPaletteAfterCars[] =
    "В этом carcols.dat раздел col с палитрой стоит после раздела car, а свои цвета я добавляю "
    "только в палитру перед ним, так что я ничего не менял.";
// New colours are numbered from the palette's size as it was read. With 95 colours, the first new
// one is put into the line as 95; if someone else adds a colour in the meantime, 95 would mean
// theirs.
constexpr char kPaletteChanged[] =
    "Пока я собирался добавить свои цвета, палитру carcols.dat кто-то изменил, и номера у них "
    "вышли бы не те, так что я ничего не менял. Повтори команду!";

// Why the colours of its own cannot be added to the palette as it was read;
// empty when they can.
// Where the room is not known, the rewrite tells what else stands in the way.
std::string noRoomFor(const core::NewColours& added, const core::Palette& palette,
                      std::optional<core::PaletteRoom> room, std::size_t limit) {
    // An unknown room counts as room, so the switch refuses nothing for San Andreas and just the
    // count below applies. A missing or misplaced section then comes back as a result of the
    // rewrite.
    switch (room.value_or(core::PaletteRoom::Room)) {
        case core::PaletteRoom::Room:
            break;
        case core::PaletteRoom::Full:
            return paletteFull(palette, added, limit);
        case core::PaletteRoom::NoSection:
            return kNoPaletteSection;
        case core::PaletteRoom::AfterCars:
            return kPaletteAfterCars;
    }
    // Counts the additions together, not one by one. With 127 colours and a limit of 128, one new
    // colour makes 128 and passes, while two make 129 and both are refused.
    if (palette.size() + added.colours.size() > limit) {
        return paletteFull(palette, added, limit);
    }
    return {};
}

// What a repaint's result says when it is no success.
std::string rewriteRefusal(core::RewriteResult result, const Place& place,
                           const std::string& vehicle, const core::NewColours& added,
                           const core::Palette* palette) {
    // Turns the rewrite's result into the text for the player. Cases that break out of this switch
    // share the general refusal at the end.
    switch (result) {
        case core::RewriteResult::PaletteFull:
            // The palette is null when a vehicle's original colours are written back, as that adds
            // no colours. The count can't be told then, so the general refusal is used.
            if (palette != nullptr) {
                return paletteFull(*palette, added,
                                   core::paletteLimitOf(colourRulesOf(place.game)));
            }
            break;
        case core::RewriteResult::NoPaletteSection:
            return kNoPaletteSection;
        case core::RewriteResult::PaletteChanged:
            return kPaletteChanged;
        case core::RewriteResult::Success:
            return {};
        case core::RewriteResult::PathFailure:
            return "Путь к GTA указан неправильно: в папке " + inQuotes(place.typed) +
                   " нет data\\carcols.dat. Я ничего не менял.";
        case core::RewriteResult::OtherFailure:
            // The result itself doesn't say why the write failed, so the rights to the file and
            // its folder are looked up now, after the failure, to find a reason the player can act
            // on.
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
                // Leaves just the inner switch. With the rights in order the cause is unknown, and
                // the general message below it is returned.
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
        // The rewrite met something that can't be read as the colour file, so the trial opening is
        // repeated to get the same wording as before the rewrite.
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

// One command from start to end. It's meant for a single run(): the place and the vehicle start
// empty, are filled in by findAll(), and are read by the steps after it.
class Command {
  public:
    Command(const std::vector<std::string>& arguments, const std::string& vehicleListFolder,
            const GamePlaces& places, const CommandOutput& output)
        : m_arguments(arguments),
          m_vehicleListFolder(vehicleListFolder),
          m_places(places),
          m_output(output) {}

    // Needs at least one argument, which runScriptCommand() makes sure of before building the
    // object. The counts include the command word, so the smallest repaint is four: the word, the
    // folder, the vehicle and one variant. These counts are what lets later methods index the
    // arguments without checking.
    int run() {
        const std::string& word = m_arguments.front();
        const std::size_t count = m_arguments.size();
        // Help ignores whatever follows it, and comes before the commands that touch the disk.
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
        // A known word with the wrong number of arguments ends here, for example a repaint with a
        // vehicle but no colours.
        m_output.error(kUsage);
        return kBadCommandLine;
    }

  private:
    // Only the reason: a script reads one line. What the notes would say of
    // the file matters only for a command that went ahead.
    int refuse(const std::string& reason) {
        m_output.error(reason + "\n");
        return kCommandRefused;
    }

    // Notes go to the error channel so that a script reading the output of show gets nothing but
    // colours. The list is emptied, so a second call would not repeat them.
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
        // The game must be known first, because it decides which vehicle list is read next.
        if (std::string refused = findPlace(m_arguments[1], m_places, m_place); !refused.empty()) {
            return refused;
        }
        // Argument 2 exists only when the command names a vehicle, so the caller's flag has to
        // agree with the argument count. Without it m_vehicle stays empty, which later steps take
        // to mean the whole file.
        if (withVehicle) {
            if (std::string refused =
                    findVehicle(m_arguments[2], m_place, m_vehicleListFolder, m_vehicle);
                !refused.empty()) {
                return refused;
            }
        }
        followModLoader(m_place, m_vehicle);
        // Checked last, since the step before may have changed which file is meant. An empty
        // return therefore means that the final file could be opened a moment ago.
        return unreadableColourFile(m_place);
    }

    // What the command reads of the colour file, as the folder's game reads
    // it: the palette, and the vehicle's variants, two or four colours each.
    struct FileColours {
        core::Palette palette;
        // Known for the first two games; San Andreas' rewrite tells it.
        std::optional<core::PaletteRoom> room;
        // Empty when the file has no line for the vehicle. That differs from a present but empty
        // list, which means a line that gave no colours.
        std::optional<std::vector<std::vector<int>>> variants;
        bool fourColours = false;  // San Andreas' car4
    };
    std::optional<FileColours> readColours() const {
        // The readers take a list of names. It's empty when the command is about the palette
        // alone.
        const std::vector<std::string> vehicles =
            m_vehicle.empty() ? std::vector<std::string>{} : std::vector<std::string>{m_vehicle};
        FileColours read;
        if (m_place.game == files::Game::SanAndreas) {
            const std::optional<core::SanAndreasColours> colours =
                core::readSanAndreasColours(m_place.file.colourFile, vehicles);
            if (!colours) {
                return std::nullopt;
            }
            read.palette = colours->palette;
            // A null pointer means the vehicle isn't in the file. variants then stays unset, and
            // the caller decides whether that's a refusal.
            if (const core::SanAndreasVehicleColours* vehicle = colours->coloursOf(m_vehicle)) {
                read.fourColours = vehicle->fourColours;
                read.variants = variantsOf(*vehicle);
            }
            return read;
        }
        const std::optional<core::GameColours> colours =
            core::readGameColours(m_place.file.colourFile, vehicles);
        if (!colours) {
            return std::nullopt;
        }
        read.palette = colours->palette;
        read.room = colours->room;
        if (const std::vector<core::ColourPair>* pairs = colours->pairsOf(m_vehicle)) {
            // Set before the loop, so that a line without pairs still counts as found.
            read.variants.emplace();
            for (const core::ColourPair& pair : *pairs) {
                read.variants->push_back({pair.main, pair.second});
            }
        }
        return read;
    }

    // A car line's colours 3 and 4 are no colours of the file.
    static std::vector<std::vector<int>> variantsOf(const core::SanAndreasVehicleColours& colours) {
        std::vector<std::vector<int>> variants;
        for (const core::ColourQuad& quad : colours.variants) {
            // The file's reader gives four slots for both kinds of line. A two-colour line keeps
            // the first two, so slots 3 and 4 are neither shown nor written back.
            variants.push_back(colours.fourColours ? std::vector<int>{quad.first, quad.second,
                                                                      quad.third, quad.fourth}
                                                   : std::vector<int>{quad.first, quad.second});
        }
        return variants;
    }

    // "infernus,0,1,2,3,": the vehicle as the list spells it, then every colour.
    std::string lineOf(const std::vector<std::vector<int>>& variants) const {
        std::string line = m_vehicle + ",";
        // The grouping is lost here: {0,1},{2,3} and {0,1,2,3} give the same text. What separates
        // them in the game is the vehicle's section, so the variants must already have the size
        // that section calls for.
        for (const std::vector<int>& variant : variants) {
            for (const int index : variant) {
                line += std::to_string(index) + ",";
            }
        }
        return line;
    }

    // Prints the palette when no vehicle is named and the vehicle's variants otherwise. The text
    // is built whole before printing, so a refusal leaves the output channel empty.
    int show() {
        if (std::string refused = findAll(m_arguments.size() == 3); !refused.empty()) {
            return refuse(refused);
        }
        const std::optional<FileColours> colours = readColours();
        if (!colours) {
            return refuse("Не получается прочитать " + inQuotes(m_place.file.colourFile) + ".");
        }
        std::string lines;
        if (m_vehicle.empty()) {
            for (int index = 0; index < static_cast<int>(colours->palette.size()); ++index) {
                // A number without a colour is printed as a dash and not skipped, so that the
                // numbers shown stay the ones a repaint takes.
                const std::optional<core::Rgb> rgb = colours->palette.colour(index);
                lines += std::to_string(index) + " " + (rgb ? core::hexOf(*rgb) : "-") + "\n";
            }
        } else {
            if (!colours->variants) {
                return refuse(noVehicleLine(m_vehicle, false));
            }
            for (const std::vector<int>& variant : *colours->variants) {
                std::string line;
                for (const int index : variant) {
                    // The comma goes before each number but the first, which gives "0,1" or
                    // "0,1,2,3", the form that repaint accepts back as an argument.
                    if (!line.empty()) {
                        line += ',';
                    }
                    line += std::to_string(index);
                }
                lines += line + "\n";
            }
        }
        m_output.out(lines);
        return done();
    }

    // Checks the command against the file as read, turns each named colour into a palette number,
    // and leaves the writing to write(). The refusals in this method come before anything is
    // written.
    int repaint() {
        // Skips the word, the folder and the vehicle. At least one text is left, because run()
        // lets a repaint through only with four or more arguments.
        const std::vector<std::string> texts(m_arguments.begin() + 3, m_arguments.end());
        // Needs nothing from the disk, so it's checked before the folder is even looked at.
        if (texts.size() > core::kGamePairLimit) {
            return refuse(kNinthVariant);
        }
        if (std::string refused = findAll(true); !refused.empty()) {
            return refuse(refused);
        }
        const std::optional<FileColours> colours = readColours();
        if (!colours) {
            return refuse("Не получается прочитать " + inQuotes(m_place.file.colourFile) +
                          ", так что я ничего не менял.");
        }
        // A San Andreas vehicle's section tells how many colours a variant has,
        // and one without its line has none to tell.
        const bool sanAndreas = m_place.game == files::Game::SanAndreas;
        // Needed before the colours are read from the command, because the section decides between
        // two and four a variant. For the other two games the size is fixed at two, and a missing
        // line is reported through the rewrite's result.
        if (sanAndreas && !colours->variants) {
            return refuse(noVehicleLine(m_vehicle));
        }
        std::vector<VariantArgument> variants;
        if (std::string refused = readVariants(texts, colours->fourColours ? 4 : 2,
                                               sanAndreas ? m_vehicle : std::string(), variants);
            !refused.empty()) {
            return refuse(refused);
        }
        const core::Palette& palette = colours->palette;
        // New colours are numbered from the first place after the palette as read: a palette of 95
        // colours has numbers 0 to 94, so the first new one is 95.
        core::NewColours added{static_cast<int>(palette.size()), {}};
        std::vector<std::vector<int>> indices;
        for (const VariantArgument& variant : variants) {
            indices.emplace_back();
            for (const ColourArgument& colour : variant) {
                // A number must belong to the palette as it was read, not to colours this command
                // is adding. With 95 colours, 94 passes and 95 is refused even if the same command
                // adds a colour that will become 95. The empty palette has its own wording, as its
                // size less one would wrap around.
                if (colour.index && *colour.index >= static_cast<int>(palette.size())) {
                    return refuse("В палитре carcols.dat нет цвета номер " +
                                  std::to_string(*colour.index) + ": в ней " +
                                  (palette.empty()
                                       ? std::string("ни одного цвета")
                                       : "цвета от 0 до " + std::to_string(palette.size() - 1)) +
                                  ". Я ничего не менял.");
                }
                // numberOf() may append to added, so the colours have to be gone through in the
                // order they were named.
                indices.back().push_back(colour.index ? *colour.index
                                                      : numberOf(colour.rgb, palette, added));
            }
        }
        // The room in the palette matters only when something is added. A repaint by numbers, or
        // by colours the palette already has, goes on even if the palette is full.
        if (!added.empty()) {
            if (std::string refused = noRoomFor(added, palette, colours->room,
                                                core::paletteLimitOf(colourRulesOf(m_place.game)));
                !refused.empty()) {
                return refuse(refused);
            }
        }
        return write(lineOf(indices), added, &colours->palette);
    }

    // The number of a colour of its own: the first of the palette's that is
    // exactly it, or one of those added, each once, in the order named.
    static int numberOf(const core::Rgb& rgb, const core::Palette& palette,
                        core::NewColours& added) {
        // An existing colour is reused, so naming it takes no place in the palette.
        if (const std::optional<int> index = palette.indexOf(rgb)) {
            return *index;
        }
        // Looks among the colours already added by this command. From a first index of 95, one new
        // colour gets 95 + 1 - 1 = 95 and a second gets 96. Naming the first one again finds it at
        // position 0 and gives 95 once more, without another entry.
        const auto found = std::find(added.colours.begin(), added.colours.end(), rgb);
        if (found == added.colours.end()) {
            added.colours.push_back(rgb);
            return added.firstIndex + static_cast<int>(added.colours.size()) - 1;
        }
        return added.firstIndex + static_cast<int>(found - added.colours.begin());
    }

    // The vehicle's line through the one check of every repaint from outside
    // the paint shop, the original kept first.
    // `added` are numbered after `palette`, the palette as it was read.
    int write(const std::string& line, const core::NewColours& added = {},
              const core::Palette* palette = nullptr) {
        // The fields are filled by position, so their order must follow the declaration of
        // RepaintRequest. Several of them are strings, and a swap between those would still
        // compile.
        const RepaintRequest request{std::string(gameWord(m_place.game)),
                                     m_place.folder,
                                     m_place.file.colourFile,
                                     m_vehicle,
                                     line,
                                     added};
        core::KeptOriginal kept;
        const core::RewriteResult result =
            repaintChecked(request, m_vehicleListFolder, m_places, &kept);
        // Said whatever came of the repaint: the original is kept there from now on.
        if (kept.result == core::KeptOriginal::Result::KeptUnderOwnName) {
            m_output.error(
                "В папке data на месте carcols_original.dat лежит что-то, что я туда не клал, так "
                "что я его не трогал. Оригинал carcols.dat я сохранил рядом, в файле " +
                kept.name + ": его и вернёт carpaint restore.\n");
        }
        // A lost original matters to the player only if the file was really changed. As a note
        // it's told by done(), after the repaint has succeeded.
        if (kept.result == core::KeptOriginal::Result::Lost &&
            result == core::RewriteResult::Success) {
            m_place.notes.push_back(originalLost(kept.name, kept.keptAt).prompt);
        }
        if (result != core::RewriteResult::Success) {
            return refuse(rewriteRefusal(result, m_place, m_vehicle, added, palette));
        }
        return done();
    }

    // Without a vehicle the whole kept original is put back; with one, just that vehicle's line is
    // rewritten. Both start from the same check of the original.
    int restore() {
        if (std::string refused = findAll(m_arguments.size() == 3); !refused.empty()) {
            return refuse(refused);
        }
        // Taken from the file being worked on, not from the game folder: the two can differ when a
        // mod's file has taken the place of the game's own.
        const std::string& folder = m_place.file.folder;
        const core::OriginalFile original = core::findOriginal(folder);
        // Comes before the choice between whole file and single vehicle, so that an original which
        // can't be used is refused in the same words for both.
        if (const std::optional<Message> refused = wayBackRefused(original)) {
            return refuse(refused->prompt);
        }
        if (!m_vehicle.empty()) {
            return restoreVehicle(original);
        }
        const core::RestoreResult restored = core::restoreOriginal(folder);
        if (restored != core::RestoreResult::Restored) {
            return refuse(wayBackResult(restored, original, folder).prompt);
        }
        return done();
    }

    // The vehicle's pairs as the kept original gives them, written as a
    // repaint of its line alone: every other vehicle keeps its colours.
    int restoreVehicle(const core::OriginalFile& original) {
        // Both readers report through this one status type, so the refusals below serve the three
        // games. The starting value is replaced in either branch.
        core::OriginalPairs::Status status = core::OriginalPairs::Status::NoOriginal;
        std::vector<std::vector<int>> variants;
        if (m_place.game == files::Game::SanAndreas) {
            const core::OriginalSanAndreasColours read =
                core::readOriginalSanAndreasColours(m_place.file.folder, m_vehicle);
            status = read.status;
            // Goes through variantsOf() as a normal read does, so the original's two-colour lines
            // also drop slots 3 and 4.
            variants = variantsOf(read.colours);
        } else {
            const core::OriginalPairs read =
                core::readOriginalPairs(m_place.file.folder, m_vehicle);
            status = read.status;
            for (const core::ColourPair& pair : read.pairs) {
                variants.push_back({pair.main, pair.second});
            }
        }
        switch (status) {
            case core::OriginalPairs::Status::Found:
                break;
            // Changed since it was looked at: never read from.
            case core::OriginalPairs::Status::NotTrusted:
                return refuse(
                    wayBackResult(core::RestoreResult::NotTrusted, original, m_place.file.folder)
                        .prompt);
            // The original was found a moment ago in restore(), so these mean that it has changed
            // or failed since. They share one general message.
            case core::OriginalPairs::Status::NoOriginal:
            case core::OriginalPairs::Status::Gone:
            case core::OriginalPairs::Status::Unreadable:
                return refuse(kSomethingWrong.prompt);
            case core::OriginalPairs::Status::NoVehicleLine:
                return refuse("В оригинале carcols.dat (" + original.name +
                              " в папке data) нет строчки для " + inQuotes(m_vehicle) +
                              ", так что возвращать нечего - я ничего не менял.");
        }
        // With no variants the line would be just the name and a comma, so it's refused before
        // it's built.
        if (variants.empty()) {
            return refuse("В оригинале carcols.dat у " + inQuotes(m_vehicle) +
                          " нет ни одной пары цветов, а без них строчку я не запишу, так что я "
                          "ничего не менял.");
        }
        // The original's numbers are written as they stand, with no colours to add. What they look
        // like depends on the palette the file has now.
        return write(lineOf(variants));
    }

    // These four are references to what the caller passed in, so those objects must outlive the
    // command. runScriptCommand() sees to that by running it as a temporary within one expression.
    const std::vector<std::string>& m_arguments;
    const std::string& m_vehicleListFolder;
    const GamePlaces& m_places;
    const CommandOutput& m_output;
    Place m_place;
    // The name as the vehicle list spells it, set by findVehicle(). Empty means that the command
    // is about the whole file.
    std::string m_vehicle;
};

}  // namespace

// Looks at the first word alone and compares it exactly, case included. A command with missing
// arguments therefore still counts as one, and gets the usage text from Command::run().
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
    // Guards run() as well as the caller: an empty list is refused here, and run() reads the first
    // argument without checking that there is one.
    if (!isScriptCommand(arguments)) {
        output.error(kUsage);
        return kBadCommandLine;
    }
    return Command(arguments, vehicleListFolder, places, output).run();
}

}  // namespace wizard
