#include "paint_shop_window.h"

#include "ascii_case.h"
#include "colour_file_rewriter.h"
#include "elevated_rewrite.h"
#include "game_folder.h"
#include "game_vehicle_list.h"
#include "listed_words.h"
#include "paint_job.h"
#include "repaint_check.h"
#include "vehicle_list.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

namespace wizard {

namespace {

constexpr char kNoVehicleYet[] = "Выбери транспортное средство, и я покажу его тут";
constexpr char kLoadingVehicle[] = "Достаю этот транспорт из файлов игры...";
// Longer than a pick of a stock car takes on a slow machine, short enough to
// be said before the player wonders.
constexpr std::chrono::milliseconds kSlowPicture{150};
constexpr char kPicture[] = "картинка_транспорта";
// The controls of the seed end at 7320 twips (the lower line); the picture
// keeps the seed's margin of 120 from it and from the window's edges.
constexpr int kPictureLeft = 7440;

// What the picture shows where a colour is not known (no palette, or no such
// index in it): greys, lighter for the main colour, as a car in primer.
constexpr render::Rgb kUnknownPrimary{200, 200, 200};
constexpr render::Rgb kUnknownSecondary{140, 140, 140};
// One arrow key turns the car by this much; a drag across the whole picture
// turns it once round.
constexpr float kArrowTurn = 15.0F;

// clang-format off
constexpr ControlRow kControls[] = {
    {.name = "картинка_лого_покраска", .kind = Kind::Picture, .caption = "", .tooltip = "",
     .box = {0, 0, 7260, 1005}, .tabIndex = -1},
    {.name = "Combo1", .kind = Kind::List, .caption = "",
     .tooltip = "Тут показывается транспортное средство, выбранное для покраски",
     .box = {3840, 1080, 1455, 315}, .tabIndex = 2},
    {.name = "Label1", .kind = Kind::Label, .caption = "Выбери транспортное средство для покраски",
     .tooltip = "", .box = {120, 1200, 3510, 195}, .tabIndex = -1},
    {.name = "Label2", .kind = Kind::Label, .caption = "Цвет 1 (главный)", .tooltip = "",
     .box = {810, 1560, 1290, 195}, .tabIndex = -1, .align = Align::Centre},
    {.name = "Label3", .kind = Kind::Label, .caption = "Цвет 2 (второстепенный)", .tooltip = "",
     .box = {4695, 1560, 1920, 195}, .tabIndex = -1, .align = Align::Centre},
    {.name = "комбо_цвет1", .kind = Kind::List, .caption = "",
     .tooltip = "Первый цвет раскраски видно тут", .box = {120, 1920, 3015, 315}, .tabIndex = 4,
     .enabled = false},
    {.name = "комбо_цвет2", .kind = Kind::List, .caption = "",
     .tooltip = "Второй цвет раскраски видно тут", .box = {4080, 1920, 3015, 315}, .tabIndex = 5,
     .enabled = false},
    {.name = "комбо_оттенки1", .kind = Kind::List, .caption = "",
     .tooltip = "Оттенки первого цвета отображаются здесь", .box = {120, 2400, 3015, 315},
     .tabIndex = 6, .enabled = false},
    {.name = "комбо_оттенки2", .kind = Kind::List, .caption = "",
     .tooltip = "Оттенки второго цвета отображаются здесь", .box = {4080, 2400, 3015, 315},
     .tabIndex = 7, .enabled = false},
    {.name = "Label4", .kind = Kind::Label,
     .caption = "Варианты раскрасок выбранного транспортного средства", .tooltip = "",
     .box = {120, 2880, 6975, 255}, .tabIndex = -1},
    {.name = "метка_что_выходит", .kind = Kind::Summary, .caption = core::kNoVariantYet,
     .tooltip = "Если хочешь узнать, какие варианты раскрасок ты смастерил, - смотри сюда",
     .box = {120, 3360, 6975, 615}, .tabIndex = 8},
    {.name = "Line1", .kind = Kind::Line, .caption = "", .tooltip = "",
     .box = {0, 4320, 7200, 0}, .tabIndex = -1, .lineColour = LineColour::InactiveTitleBar},
    {.name = "Line2", .kind = Kind::Line, .caption = "", .tooltip = "",
     .box = {0, 4330, 7320, 0}, .tabIndex = -1, .lineColour = LineColour::WindowBackground},
    {.name = "кнопка_отменить", .kind = Kind::Button, .caption = "Выйти",
     .tooltip = "Выйти, не применяя раскраски", .box = {480, 4440, 1215, 375}, .tabIndex = 0},
    {.name = "кнопка_применить", .kind = Kind::Button, .caption = "Применить раскраски",
     .tooltip = "Перекрасить выбранное транспортное средство", .box = {1680, 4440, 1935, 375},
     .tabIndex = 1},
    {.name = "кнопка_след_раскраска", .kind = Kind::Button,
     .caption = "Создать следующий вариант раскраски >", .tooltip = "Создать следующую расраску",
     .box = {3600, 4440, 3495, 375}, .tabIndex = 3},
    // Right of the vehicle list, clear of the working store's frame: room for
    // the eight pairs the game uses, 180 twips a chip and 15 between.
    {.name = "цвета_сейчас", .kind = Kind::ColourChips, .caption = "",
     .tooltip = "Так игра красит этот транспорт сейчас", .box = {5400, 1080, 1545, 315},
     .tabIndex = -1},
    // Right of everything else, in room the window grew by: the picked vehicle
    // in the colours of the moment. Tab comes to it last.
    {.name = "картинка_транспорта", .kind = Kind::VehiclePicture, .caption = kNoVehicleYet,
     .tooltip = "Так этот транспорт будет выглядеть в игре. Тащи его мышкой или жми стрелки влево "
                "и вправо - он повернётся",
     .box = {kPictureLeft, 120, 4560, 4635}, .tabIndex = 14},
    // The colours of the player's own, in the free middle of the row of the
    // slots' labels: each beside its own label, above its own list.
    {.name = "кнопка_свой_цвет1", .kind = Kind::Button, .caption = "Свой цвет…",
     .tooltip = "Выбрать первый цвет самому - любой, какой захочешь, а не только из списка",
     .box = {2145, 1500, 1140, 315}, .tabIndex = 9, .enabled = false},
    {.name = "кнопка_свой_цвет2", .kind = Kind::Button, .caption = "Свой цвет…",
     .tooltip = "Выбрать второй цвет самому - любой, какой захочешь, а не только из списка",
     .box = {3510, 1500, 1140, 315}, .tabIndex = 10, .enabled = false},
    // Under the variants it fills, above the lines.
    {.name = "кнопка_родные_цвета", .kind = Kind::Button, .caption = "Родные цвета",
     .tooltip = "Взять варианты раскраски этого транспорта из оригинала carcols.dat, какими они "
                "были до первой покраски",
     .box = {5655, 4020, 1440, 255}, .tabIndex = 11, .enabled = false},
    // A San Andreas vehicle of car4 has four colours a variant: its colours 3
    // and 4 in the free strip between the variants and the lower lines, each
    // list after its label, shown only for such a vehicle.
    {.name = "метка_цвет3", .kind = Kind::Label, .caption = "Цвет 3", .tooltip = "",
     .box = {120, 4035, 600, 195}, .tabIndex = -1, .visible = false},
    {.name = "комбо_цвет3", .kind = Kind::List, .caption = "",
     .tooltip = "Третий цвет раскраски видно тут", .box = {720, 3990, 2040, 300}, .tabIndex = 12,
     .enabled = false, .visible = false},
    {.name = "метка_цвет4", .kind = Kind::Label, .caption = "Цвет 4", .tooltip = "",
     .box = {2880, 4035, 600, 195}, .tabIndex = -1, .visible = false},
    {.name = "комбо_цвет4", .kind = Kind::List, .caption = "",
     .tooltip = "Четвёртый цвет раскраски видно тут", .box = {3480, 3990, 2040, 300},
     .tabIndex = 13, .enabled = false, .visible = false},
    // Their colours of the player's own: the strip has no room left, so they
    // stand in the free middle of the rows of lists 1 and 2, colour 3's above
    // colour 4's, shown with those lists.
    {.name = "кнопка_свой_цвет3", .kind = Kind::Button, .caption = "Цвет 3…",
     .tooltip = "Выбрать третий цвет самому - любой, какой захочешь, а не только из списка",
     .box = {3180, 1920, 855, 315}, .tabIndex = 15, .enabled = false, .visible = false},
    {.name = "кнопка_свой_цвет4", .kind = Kind::Button, .caption = "Цвет 4…",
     .tooltip = "Выбрать четвёртый цвет самому - любой, какой захочешь, а не только из списка",
     .box = {3180, 2400, 855, 315}, .tabIndex = 16, .enabled = false, .visible = false},
    // The working store: never shown, never reached by the keyboard.
    {.name = "рамка_невидимка", .kind = Kind::Frame, .caption = "", .tooltip = "",
     .box = {6960, 1080, 7215, 255}, .tabIndex = -1, .visible = false},
    {.name = "txt_rezultat", .kind = Kind::TextBox, .caption = "", .tooltip = "",
     .box = {120, 120, 6975, 285}, .tabIndex = -1, .frame = "рамка_невидимка"},
    {.name = "txt_car", .kind = Kind::TextBox, .caption = "", .tooltip = "",
     .box = {120, 480, 855, 375}, .tabIndex = -1, .frame = "рамка_невидимка"},
    {.name = "тхт_цвет1", .kind = Kind::TextBox, .caption = "", .tooltip = "",
     .box = {1080, 480, 375, 375}, .tabIndex = -1, .frame = "рамка_невидимка"},
    {.name = "тхт_цвет2", .kind = Kind::TextBox, .caption = "", .tooltip = "",
     .box = {1560, 480, 375, 375}, .tabIndex = -1, .frame = "рамка_невидимка"},
    {.name = "тхт_цвет3", .kind = Kind::TextBox, .caption = "", .tooltip = "",
     .box = {2040, 480, 375, 375}, .tabIndex = -1, .frame = "рамка_невидимка"},
    {.name = "тхт_цвет4", .kind = Kind::TextBox, .caption = "", .tooltip = "",
     .box = {2520, 480, 375, 375}, .tabIndex = -1, .frame = "рамка_невидимка"},
    {.name = "txt_path_to_file", .kind = Kind::TextBox, .caption = "", .tooltip = "",
     .box = {120, 960, 6975, 375}, .tabIndex = -1, .frame = "рамка_невидимка"},
    {.name = "txt_path_to_GTA", .kind = Kind::TextBox, .caption = "", .tooltip = "",
     .box = {120, 1440, 6975, 375}, .tabIndex = -1, .frame = "рамка_невидимка"},
};
// clang-format on

const Message kNoColour{"Не выбран один из цветов!", "А цвет кто будет выбирать?", BoxIcon::Warning,
                        BoxButtons::Ok};
const Message kNoShade{"Не выбран один из оттенков!", "А оттенок кто будет выбирать?",
                       BoxIcon::Warning, BoxButtons::Ok};
const Message kNinthVariant{
    "Игра берёт только первые восемь вариантов раскраски, так что девятый и все следующие в игре "
    "не появятся. Но раз просишь - добавляю!",
    "Больше восьми игра не покажет!", BoxIcon::Warning, BoxButtons::Ok};
const Message kLineTooLong{
    "Раскраска вышла слишком длинной: больше 1023 символов в одной строчке. Игра такую не "
    "переварит и вылетит при запуске, поэтому я ничего не записал. Перезапусти мастер и собери "
    "поменьше вариантов!",
    "Слишком много вариантов!", BoxIcon::Warning, BoxButtons::Ok};

Message gameReadsTheCopy(const std::string& copy) {
    return {
        "Windows подсовывает игре не carcols.dat из папки, которую ты указал, а свою копию: \"" +
            copy +
            "\". Игра читает именно её, так что перекрашивать я буду её, и оригинал сохраню "
            "рядом с ней.",
        "Игра читает другой файл", BoxIcon::Information, BoxButtons::Ok};
}

const Message kColourFileNotAFile{
    "На месте carcols.dat стоит не обычный файл, а что-то другое: папка, канал или устройство. "
    "Такое я не читаю и не переписываю, так что ничего не менял. Загляни в папку data игры!",
    "Это не файл!", BoxIcon::Error, BoxButtons::Ok};
const Message kColourFileTooLarge{
    "Этот carcols.dat больше 64 МБ, а у игры он весит всего несколько килобайт. Похоже, это "
    "вовсе не тот файл, так что я ничего не менял. Загляни в папку data игры!",
    "Слишком большой файл!", BoxIcon::Error, BoxButtons::Ok};

// The list stands there but is no list: the wizard cannot go on without one.
Message vehicleListRefused(files::Game game, files::VehicleListResult why) {
    const std::string name(files::vehicleListName(game));
    const std::string ending =
        " Положи на его место настоящий список или переустанови прогу, а сейчас мастер "
        "закрывается!";
    if (why == files::VehicleListResult::NotAFile) {
        return {"На месте списка транспорта " + name +
                    " в каталоге программы стоит не обычный файл, а что-то другое: папка, канал "
                    "или устройство. Такое я не читаю." +
                    ending,
                "Список транспорта - не файл!", BoxIcon::Error, BoxButtons::Ok};
    }
    return {"Список транспорта " + name +
                " больше 64 КБ, а в настоящем всего пара сотен коротких строчек. Похоже, это "
                "вовсе не тот файл." +
                ending,
            "Список транспорта великоват!", BoxIcon::Error, BoxButtons::Ok};
}

const Message kDefinitiveEdition{
    "Похоже, это GTA Definitive Edition 2021 года: файла carcols.dat у неё нет, цвета транспорта "
    "она хранит совсем по-другому. Я умею перекрашивать только классические GTA 3 и Vice City - "
    "укажи папку одной из них.",
    "Это Definitive Edition!", BoxIcon::Information, BoxButtons::Ok};
const Message kSanAndreasDefinitiveEdition{
    "Похоже, это GTA: San Andreas Definitive Edition 2021 года: файла carcols.dat у неё нет, цвета "
    "транспорта она хранит совсем по-другому. Я умею перекрашивать только классическую San Andreas "
    "- укажи папку с ней.",
    "Это Definitive Edition!", BoxIcon::Information, BoxButtons::Ok};

// "\"mod\" (<path>)": the mod is the folder under modloader\ that holds the file.
std::string modAndFile(const std::string& gameFolder, const std::string& file) {
    const std::string mods = gameFolder + "\\modloader\\";
    std::string mod;
    if (file.starts_with(mods)) {
        mod = file.substr(mods.size(), file.find('\\', mods.size()) - mods.size());
    }
    return "\"" + mod + "\" (" + file + ")";
}

Message modsDecide(const std::string& gameFolder, const std::vector<std::string>& files,
                   const std::string& vehicle) {
    std::string named;
    for (const std::string& file : files) {
        named += (named.empty() ? "" : ", ") + modAndFile(gameFolder, file);
    }
    return {"В папке игры стоит Mod Loader, и цвета \"" + vehicle + "\" в игре задаёт " +
                (files.size() == 1 ? "мод " : "один из модов: ") + named +
                ". Пока он на месте, перекраска data\\carcols.dat в игре видна не будет. Я всё "
                "равно перекрашу data\\carcols.dat, как ты просил.",
            "Цвета задаёт мод!", BoxIcon::Information, BoxButtons::Ok};
}

Message repaintTheModsFile(const std::string& gameFolder, const std::string& file,
                           const std::string& vehicle) {
    return {"В папке игры стоит Mod Loader, и он даёт игре вместо data\\carcols.dat файл мода " +
                modAndFile(gameFolder, file) + ": цвета \"" + vehicle +
                "\" в игре задаёт он. Пока этот мод на месте, перекраска data\\carcols.dat в "
                "игре видна не будет. Перекрасить вместо него файл мода? Его оригинал я сохраню "
                "рядом с ним, как обычно. (Нет - перекрашу data\\carcols.dat.)",
            "Цвета задаёт мод!", BoxIcon::Question, BoxButtons::YesNo};
}

Message readOnlyColourFile(const std::string& colourFile) {
    return {"Файл \"" + colourFile +
                "\" помечен как \"только для чтения\", поэтому я ничего не менял. Сними с него "
                "эту отметку (в свойствах файла) и снова нажми \"Применить раскраски\".",
            "Файл защищён от записи!", BoxIcon::Warning, BoxButtons::Ok};
}

Message noRightToWrite(const std::string& dataFolder) {
    return {"У тебя нет прав на запись в папку \"" + dataFolder +
                "\" или в её carcols.dat, поэтому я ничего не менял. Дай своему пользователю права "
                "на запись туда (или перенеси игру в свою папку) и снова нажми \"Применить "
                "раскраски\".",
            "Нет прав на запись!", BoxIcon::Warning, BoxButtons::Ok};
}

Message askForAdministrator(const std::string& dataFolder) {
    Message ask{"У тебя нет прав на запись в папку \"" + dataFolder +
                    "\" или в её carcols.dat (так бывает, когда игра стоит в Program Files), "
                    "поэтому я пока ничего не менял. Могу перекрасить с правами администратора - "
                    "Windows спросит у тебя разрешения. Попробуем?",
                "Нет прав на запись!", BoxIcon::Warning, BoxButtons::YesNo};
    ask.yesNeedsAdministrator = true;
    return ask;
}

const Message kAdministratorRefused{
    "Без прав администратора записать не получится, так что я ничего не менял. Захочешь - нажми "
    "\"Применить раскраски\" ещё раз и разреши.",
    "Права не получены", BoxIcon::Information, BoxButtons::Ok};
const Message kAdministratorFailed{
    "Не вышло запустить мастер с правами администратора, так что я ничего не менял. Можешь "
    "запустить мастер от имени администратора сам и повторить покраску.",
    "Права не получены", BoxIcon::Error, BoxButtons::Ok};

Message noVehicleLine(const std::string& vehicle) {
    return {"В этом carcols.dat нет строчки для \"" + vehicle +
                "\", так что перекрашивать нечего - я ничего не менял. Может, ты указал папку "
                "другой игры?",
            "Нет такого транспорта!", BoxIcon::Warning, BoxButtons::Ok};
}

// The lists a San Andreas paint job takes its colours from.
constexpr const char* kSanAndreasColourLists[] = {"комбо_цвет1", "комбо_цвет2", "комбо_цвет3",
                                                  "комбо_цвет4"};

// The colours of the indices from `first` to `last` that the palette has.
Swatch coloursOf(const core::Palette& palette, int first, int last) {
    Swatch swatch;
    for (int index = first; index <= last; ++index) {
        if (const std::optional<core::Rgb> rgb = palette.colour(index)) {
            swatch.push_back({rgb->red, rgb->green, rgb->blue});
        }
    }
    return swatch;
}

// A basic colour's colour, a shade group's strip, or a shade list's shade,
// whose item is the index's own text.
Swatch swatchOf(const core::Palette& palette, const std::string& item) {
    if (const auto index = core::colour_catalogue::basicColourOf(item)) {
        return coloursOf(palette, *index, *index);
    }
    if (const auto range = core::colour_catalogue::shadeGroupOf(item)) {
        return coloursOf(palette, range->first, range->last);
    }
    int index = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), index);
    if (error != std::errc() || end != item.data() + item.size()) {
        return {};
    }
    return coloursOf(palette, index, index);
}

std::optional<Colour> colourOf(const core::Palette& palette, int index) {
    const Swatch swatch = coloursOf(palette, index, index);
    return swatch.empty() ? std::nullopt : std::optional<Colour>(swatch.front());
}

// A colour beyond the catalogue, in a colour list and in the summary: one the
// player chose, or one of the file's own from 81 up. Its number in the
// palette is what the game knows it by.
constexpr char kOwnColour[] = "Цвет № ";

std::string ownColourText(int index) {
    return kOwnColour + std::to_string(index);
}

// The number of a colour list's own entry; nothing for any other text.
std::optional<int> ownColourOf(std::string_view item) {
    if (!item.starts_with(kOwnColour)) {
        return std::nullopt;
    }
    const std::string_view digits = item.substr(std::string_view(kOwnColour).size());
    int index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return index;
}

// The index of a colour token ("12,"); nothing for an empty box.
std::optional<int> tokenIndex(const std::string& token) {
    int index = 0;
    const char* end = token.data() + token.size();
    const auto [last, error] = std::from_chars(token.data(), end, index);
    if (error != std::errc() || last + 1 != end || *last != ',') {
        return std::nullopt;
    }
    return index;
}

// The text a colour list shows for a number: a basic colour, the group of a
// shade, or one of the player's own. San Andreas' lists name every colour so.
std::string entryTextOf(int index, files::Game game) {
    if (game == files::Game::SanAndreas) {
        return ownColourText(index);
    }
    for (const std::string& entry : core::colour_catalogue::entryTexts()) {
        const auto basic = core::colour_catalogue::basicColourOf(entry);
        const auto range = core::colour_catalogue::shadeGroupOf(entry);
        if ((basic && *basic == index) ||
            (range && range->first <= index && index <= range->last)) {
            return entry;
        }
    }
    return ownColourText(index);
}

const Message kPaletteNotRead{
    "Когда я открывал цех, carcols.dat не прочитался, так что я не знаю, какие цвета в нём уже "
    "есть и какой номер получит новый. Свой цвет пока выбрать не выйдет - выбирай из списка.",
    "Палитра не прочиталась!", BoxIcon::Warning, BoxButtons::Ok};
const Message kNoPaletteForOwnColour{
    "Свой цвет добавить некуда: в этом carcols.dat нет одного раздела col перед разделом car (его "
    "нет вовсе, он стоит после car или их несколько). Дописывать в такой файл цвета я не берусь, "
    "чтобы не сбить номера остальных - выбери цвет, который в палитре уже есть, или цвет из "
    "списка.",
    "Некуда добавить цвет!", BoxIcon::Warning, BoxButtons::Ok};
const Message kNewColoursForgotten{
    "Пока ты выбирал цвета, палитру в carcols.dat кто-то поменял, и номера твоих новых цветов "
    "стали бы чужими. Я их убрал, вместе с вариантами раскраски, где они были: выбери их ещё раз.",
    "Палитра изменилась!", BoxIcon::Warning, BoxButtons::Ok};

// The palette and the colours chosen before would take this one beyond what
// the game reads; the colours that stand in it twice or more are named, since
// a line of one of them is what the player could give a colour of their own.
Message paletteFull(const core::Palette& palette, std::size_t chosen, std::size_t limit) {
    std::string prompt =
        "В палитре этого carcols.dat уже " + std::to_string(palette.size()) + " цветов";
    if (chosen > 0) {
        prompt += ", и ещё " + std::to_string(chosen) + " новых ты уже выбрал";
    }
    prompt += ". Больше " + std::to_string(limit) +
              " игра не прочтёт, так что новому цвету места нет: выбери цвет, который в палитре "
              "уже есть.";
    const std::string repeated = repeatedColourNumbers(palette, "№ ", true);
    if (repeated.empty()) {
        prompt += " Повторов в ней нет: все её цвета разные.";
    } else {
        prompt += " Одни и те же цвета в ней стоят под номерами " + repeated +
                  ": строчку лишнего повтора можно поменять на свой цвет вручную, если этот номер "
                  "не нужен другому транспорту.";
    }
    return {prompt, "Палитра заполнена!", BoxIcon::Warning, BoxButtons::Ok};
}

// Why "Родные цвета" has nothing to give for `vehicle`.
Message noOriginalPairs(core::OriginalPairs::Status why, const std::string& vehicle) {
    using Status = core::OriginalPairs::Status;
    switch (why) {
        case Status::NoOriginal:
            return {
                "Этот carcols.dat я ещё ни разу не перекрашивал, так что и оригинала не "
                "сохранял: у \"" +
                    vehicle + "\" в нём и так родные цвета.",
                "Файл ещё не перекрашен", BoxIcon::Information, BoxButtons::Ok};
        case Status::NotTrusted:
            return {
                "Оригинал carcols.dat, который я сохранил перед первой покраской, с тех пор "
                "изменили или подменили, так что брать из него цвета \"" +
                    vehicle + "\" я не буду. Я ничего не менял.",
                "Оригиналу нет веры!", BoxIcon::Warning, BoxButtons::Ok};
        case Status::Gone:
            return {
                "Оригинал carcols.dat, который я сохранил перед первой покраской, с тех пор "
                "удалили, так что родные цвета \"" +
                    vehicle + "\" взять неоткуда. Я ничего не менял.",
                "Оригинала больше нет!", BoxIcon::Warning, BoxButtons::Ok};
        case Status::Unreadable:
            return {"Оригинал carcols.dat сейчас не читается, так что родные цвета \"" + vehicle +
                        "\" я взять не смог. Я ничего не менял - попробуй ещё раз чуть позже.",
                    "Оригинал не читается!", BoxIcon::Warning, BoxButtons::Ok};
        case Status::NoVehicleLine:
        case Status::Found:
            break;
    }
    return {"В оригинале carcols.dat нет ни одного цвета для \"" + vehicle +
                "\", так что родных цветов у него не было. Я ничего не менял.",
            "Родных цветов нет!", BoxIcon::Warning, BoxButtons::Ok};
}

}  // namespace

Message originalKeptAside(const std::string& name) {
    return {
        "В папке data на месте carcols_original.dat лежит что-то, что я туда не клал (или что "
        "изменилось с тех пор), так что я его не трогал и возвращать не буду. Оригинал "
        "carcols.dat я сохранил рядом, в файле " +
            name + ": его и вернёт кнопка \"Вернуть родные цвета\".",
        "Оригинал сохранён под другим именем", BoxIcon::Information, BoxButtons::Ok};
}

std::string keptWhen(const std::optional<std::int64_t>& keptAt) {
    if (!keptAt) {
        return {};
    }
    const std::time_t when = static_cast<std::time_t>(*keptAt);
    char date[32] = {};
    char time[16] = {};
    if (const std::tm* local = std::localtime(&when);
        local != nullptr && std::strftime(date, sizeof date, "%d.%m.%Y", local) != 0 &&
        std::strftime(time, sizeof time, "%H:%M", local) != 0) {
        return " " + std::string(date) + " в " + time;
    }
    return {};
}

Message originalLost(const std::string& name, const std::optional<std::int64_t>& keptAt) {
    return {"Оригинал carcols.dat, который я сохранил" + keptWhen(keptAt) +
                " перед первой покраской (файл " + name +
                " в папке data), с тех пор изменили или удалили, так что кнопка \"Вернуть родные "
                "цвета\" его уже не вернёт. Новым оригиналом я ничего не сохранял: в carcols.dat "
                "и так уже не родные цвета. А перекраску я сделал, как ты просил.",
            "Родные цвета уже не вернуть!", BoxIcon::Warning, BoxButtons::Ok};
}

const Message kNoSanAndreasVehicles{
    "Не нашёл, откуда взять список транспорта San Andreas: в папке игры не читаются её файлы с "
    "транспортом (data\\vehicles.ide и те, что называют data\\default.dat и data\\gta.dat), а в "
    "каталоге программы нет файла Carlist_SA.cfg. Проверь путь к игре или переустанови прогу, а "
    "сейчас мастер закрывается!",
    "А списка транспорта-то и нету!", BoxIcon::Error, BoxButtons::Ok};

const Message kSomethingWrong{"Приключилась какая-то ошибка! Перезапусти мастер и повтори попытку!",
                              "ЧТО-ТО ПРИКЛЮЧИЛОСЬ!", BoxIcon::Error, BoxButtons::Ok};
const Message kAnotherRepaint{
    "Сейчас в этой папке игры уже идёт другая покраска - наверное, мастер открыт ещё раз. "
    "Дождись, пока она закончится, и попробуй снова. Я ничего не трогал.",
    "Идёт другая покраска!", BoxIcon::Warning, BoxButtons::Ok};

namespace {

Message nameInTheWay(const std::string& path, std::string_view name, std::string_view why) {
    std::string what = "что-то, что я туда не клал";
    std::string it = "это";
    if (const std::optional<core::InTheWay> there = core::whatStandsInTheWay(path)) {
        switch (*there) {
            case core::InTheWay::Folder:
                what = "папка";
                it = "её";
                break;
            case core::InTheWay::Link:
                what = "ссылка";
                it = "её";
                break;
            case core::InTheWay::PipeOrDevice:
                what = "канал или устройство";
                it = "его";
                break;
        }
    }
    return {"На месте \"" + path + "\" стоит " + what +
                ", а не файл. Это имя нужно мне самому: " + std::string(why) +
                " Так что я ничего не менял. Убери " + it + " оттуда и попробуй снова!",
            "Имя " + std::string(name) + " занято!", BoxIcon::Warning, BoxButtons::Ok};
}

}  // namespace

Message lockInTheWay(const std::string& colourFolder) {
    return nameInTheWay(core::colourFileLockPath(colourFolder), "carcols.lock",
                        "пока я меняю carcols.dat, там лежит мой замок, чтобы две покраски не "
                        "мешали друг другу.");
}

Message tempInTheWay(const std::string& colourFolder) {
    return nameInTheWay(core::colourFileTempPath(colourFolder), "carcols_mod.dat",
                        "туда я пишу новый carcols.dat, пока он не готов.");
}

const WindowTable kPaintShopWindow{
    .name = "форма_покраски",
    .title = "Цех покраски",
    .width = kPictureLeft + 4560 + 120,
    .height = 4875,
    .controls = kControls,
    .focus = "кнопка_отменить",
};

форма_покраски::форма_покраски(Desktop& desktop, std::string dataFolder,
                               std::shared_ptr<VehicleSource> vehicles)
    : Window(desktop, kPaintShopWindow),
      m_dataFolder(std::move(dataFolder)),
      m_held(std::make_shared<HeldVehicle>()) {
    m_held->vehicles = std::move(vehicles);
}

void форма_покраски::setPaths(const std::string& colourFile, const std::string& gameFolder) {
    setText("txt_path_to_file", colourFile);
    setText("txt_path_to_GTA", gameFolder);
    ReadColourFile();
    // San Andreas' lists are its palette, known only now.
    if (m_game == files::Game::SanAndreas && m_vehiclesLoaded &&
        state("комбо_цвет1").items.empty()) {
        for (const char* list : kSanAndreasColourLists) {
            active_colour_list = list;
            FillColourList();
        }
        variant_number = 1;
    }
    ShowSwatches("комбо_цвет1");
    ShowSwatches("комбо_цвет2");
    ShowSwatches("комбо_цвет3");
    ShowSwatches("комбо_цвет4");
}

// Once as the paint shop opens, and again after a repaint that leaves it open:
// every pick in between is answered from what is read here. A file that cannot
// be read, or has no colours, shows no swatches and no chips, and says
// nothing: the paint shop works as it always did.
void форма_покраски::ReadColourFile() {
    const std::string colourFile = text("txt_path_to_file");
    const std::vector<std::string> vehicles = state("Combo1").items;
    std::optional<core::GameColours> colours;
    if (m_game == files::Game::SanAndreas) {
        std::optional<core::SanAndreasColours> read;
        perform(Work::ReadColourFile,
                [&] { read = core::readSanAndreasColours(colourFile, vehicles); });
        // Its palette serves the swatches, the picture and the colours of the
        // player's own as the others' does; where a new colour can go is told
        // as the rewrite will find it, full at the game's 128.
        m_sanAndreas = std::move(read);
        m_colourFileRead = m_sanAndreas.has_value();
        m_room = m_sanAndreas ? m_sanAndreas->room : core::PaletteRoom::NoSection;
        if (m_sanAndreas) {
            colours.emplace();
            colours->palette = m_sanAndreas->palette;
        }
    } else {
        perform(Work::ReadColourFile,
                [&] { colours = core::readGameColours(colourFile, vehicles); });
        m_colourFileRead = colours.has_value();
        m_room = colours ? colours->room : core::PaletteRoom::NoSection;
    }
    m_colours.reset();
    if (colours && !colours->palette.empty()) {
        m_colours = std::move(colours);
    }
}

форма_покраски::LoadOutcome форма_покраски::useGameFile(const GameFile& file,
                                                        const std::string& gameFolder) {
    m_gameFile = file;
    if (m_game == files::Game::SanAndreas && !LoadCarlistSA(gameFolder)) {
        return LoadOutcome::ProgramEnded;
    }
    setPaths(file.colourFile, gameFolder);
    return LoadOutcome::Loaded;
}

void форма_покраски::TellTheGameFile() {
    if (m_gameFile.virtualStoreCopy) {
        desktop().showMessage(*this, gameReadsTheCopy(m_gameFile.colourFile));
    }
}

// The folder the rewrite and the kept original work in.
std::string форма_покраски::ColourFolder() const {
    return m_gameFile.folder.empty() ? text("txt_path_to_GTA") : m_gameFile.folder;
}

void форма_покраски::ShowSwatches(const char* list) {
    if (!m_colours) {
        return;
    }
    std::vector<Swatch> swatches;
    for (const std::string& item : state(list).items) {
        if (const std::optional<int> own = ownColourOf(item)) {
            const std::optional<core::Rgb> rgb = ColourOf(*own);
            swatches.push_back(rgb ? Swatch{{rgb->red, rgb->green, rgb->blue}} : Swatch{});
        } else {
            swatches.push_back(swatchOf(m_colours->palette, item));
        }
    }
    setSwatches(list, std::move(swatches));
}

// The pairs the game gives the vehicle, from the file as the paint shop read it.
void форма_покраски::ShowCurrentColours(const std::string& vehicle) {
    std::vector<ColourChip> chips;
    m_currentPairs.clear();
    if (m_game == files::Game::SanAndreas) {
        ShowSanAndreasColours(vehicle);
        return;
    }
    if (m_colours) {
        const core::Palette& palette = m_colours->palette;
        if (const std::vector<core::ColourPair>* pairs = m_colours->pairsOf(vehicle)) {
            m_currentPairs = *pairs;
        }
        for (const core::ColourPair& pair : m_currentPairs) {
            chips.push_back({colourOf(palette, pair.main), colourOf(palette, pair.second),
                             "Цвет 1: " + std::to_string(pair.main) +
                                 ", цвет 2: " + std::to_string(pair.second)});
        }
    }
    setChips("цвета_сейчас", std::move(chips));
}

void форма_покраски::onChipPress(std::string_view /*control*/, std::size_t chip) {
    m_chip = chip;
    m_chipPressed = true;
    ShowPicture();
}

void форма_покраски::onPictureSize(std::string_view /*control*/, int width, int height) {
    if (width == m_pictureWidth && height == m_pictureHeight) {
        return;
    }
    m_pictureWidth = width;
    m_pictureHeight = height;
    ShowPicture();
}

void форма_покраски::onPicturePress(std::string_view /*control*/, int x, int /*y*/) {
    m_dragFrom = x;
    m_dragTurn = m_turn;
}

void форма_покраски::onPictureDrag(std::string_view /*control*/, int x, int /*y*/) {
    if (!m_dragFrom || m_pictureWidth <= 0) {
        return;
    }
    // The car follows the mouse: dragged to the right, its near side goes
    // right, which is a turn anticlockwise seen from above.
    TurnTo(m_dragTurn -
           360.0F * static_cast<float>(x - *m_dragFrom) / static_cast<float>(m_pictureWidth));
}

void форма_покраски::onPictureRelease(std::string_view /*control*/) {
    m_dragFrom.reset();
}

void форма_покраски::onArrowKey(std::string_view /*control*/, Arrow arrow) {
    // As a drag to the same side would.
    TurnTo(m_turn + (arrow == Arrow::Left ? kArrowTurn : -kArrowTurn));
}

void форма_покраски::TurnTo(float turn) {
    turn = std::fmod(turn, 360.0F);
    if (turn < 0.0F) {
        turn += 360.0F;
    }
    if (turn == m_turn) {
        return;
    }
    m_turn = turn;
    ShowPicture();
}

// The vehicle picked now: only it is held, never the ones before. It is read
// in the background.
void форма_покраски::LoadVehicle(const std::string& name) {
    m_pictureVehicle = name;
    m_pictureShown.clear();
    m_whyNoPicture.clear();
    m_turn = 0.0F;
    m_dragFrom.reset();
    m_chip = 0;
    m_chipPressed = false;
    if (name.empty()) {
        m_whyNoPicture = kNoVehicleYet;
    }
}

render::Rgb форма_покраски::PaletteColour(std::optional<int> index, render::Rgb unknown) const {
    const std::optional<core::Rgb> rgb = index ? ColourOf(*index) : std::nullopt;
    return rgb ? render::Rgb{rgb->red, rgb->green, rgb->blue} : unknown;
}

// A colour chosen in this shop is not in the held palette yet: the picture
// and the swatches show it all the same.
std::optional<core::Rgb> форма_покраски::ColourOf(int index) const {
    if (!m_colours || index < 0) {
        return std::nullopt;
    }
    const std::size_t at = static_cast<std::size_t>(index);
    if (at < m_colours->palette.size()) {
        return m_colours->palette.colour(index);
    }
    if (at - m_newFrom < m_newColours.size() && at >= m_newFrom) {
        return m_newColours[at - m_newFrom];
    }
    return std::nullopt;
}

// The pair the picture shows: the colours being chosen, once both are known,
// unless a chip was pressed since; else the chip pressed last, or the pair the
// game shows first.
std::pair<std::optional<int>, std::optional<int>> форма_покраски::ShownPair() const {
    const std::optional<int> chosen1 = tokenIndex(text("тхт_цвет1"));
    const std::optional<int> chosen2 = tokenIndex(text("тхт_цвет2"));
    const bool chosen = chosen1 && chosen2;
    const std::vector<core::ColourPair>& pairs = m_currentPairs;
    if (chosen && (!m_chipPressed || pairs.empty())) {
        return {chosen1, chosen2};
    }
    if (!pairs.empty()) {
        const core::ColourPair& pair = pairs[std::min(m_chip, pairs.size() - 1)];
        return {pair.main, pair.second};
    }
    return {std::nullopt, std::nullopt};
}

// San Andreas' colours 3 and 4 in the picture, as ShownPair chooses 1 and 2:
// a vehicle of two colours has the game's colour 0 there, as the game gives it.
std::pair<std::optional<int>, std::optional<int>> форма_покраски::ShownThirdAndFourth() const {
    // The vehicle in the picture, not the one a paint job began with: a
    // vehicle of car has 0 there whatever the job's car4 line takes.
    if (!FourColours() || !FourColours(m_pictureVehicle)) {
        return {0, 0};
    }
    const std::optional<int> third = tokenIndex(text("тхт_цвет3"));
    const std::optional<int> fourth = tokenIndex(text("тхт_цвет4"));
    const bool chosen =
        tokenIndex(text("тхт_цвет1")) && tokenIndex(text("тхт_цвет2")) && third && fourth;
    if (chosen && (!m_chipPressed || m_currentQuads.empty())) {
        return {third, fourth};
    }
    if (!m_currentQuads.empty()) {
        const core::ColourQuad& quad = m_currentQuads[std::min(m_chip, m_currentQuads.size() - 1)];
        return {quad.third, quad.fourth};
    }
    return {std::nullopt, std::nullopt};
}

// What the picture shows now, drawn in the background: a frame asked for
// while another is being drawn waits its turn, and one that a later one has
// overtaken is never drawn, so that a drag or a held key only costs the frames
// that can be seen.
void форма_покраски::ShowPicture() {
    if (!m_whyNoPicture.empty()) {
        setPicture(kPicture, {}, m_whyNoPicture);
        return;
    }
    if (m_pictureVehicle.empty()) {
        setPicture(kPicture, {}, kNoVehicleYet);
        return;
    }
    const auto [main, second] = ShownPair();
    const auto [third, fourth] = ShownThirdAndFourth();
    const bool sanAndreas = m_game == files::Game::SanAndreas;
    const render::Paintwork paint{
        PaletteColour(main, kUnknownPrimary), PaletteColour(second, kUnknownSecondary),
        PaletteColour(third, kUnknownSecondary), PaletteColour(fourth, kUnknownSecondary)};
    const std::uint64_t frame = ++*m_latestFrame;
    auto drawn = std::make_shared<DrawnPicture>();
    BackgroundJob job;
    job.work = [held = m_held, latest = m_latestFrame, frame, drawn,
                folder = text("txt_path_to_GTA"), name = m_pictureVehicle, primary = paint.primary,
                secondary = paint.secondary, paint, sanAndreas, turn = m_turn,
                width = m_pictureWidth, height = m_pictureHeight] {
        if (*latest != frame) {
            drawn->overtaken = true;
            return;
        }
        if (held->folder != folder || held->name != name) {
            // San Andreas' folder is read by its own rules, whatever its files say.
            model::LoadedVehicle loaded =
                sanAndreas ? held->vehicles->load(folder, name, files::Game::SanAndreas)
                           : held->vehicles->load(folder, name);
            held->vehicle = std::move(loaded.vehicle);
            held->whyNot = std::move(loaded.whyNot);
            held->folder = folder;
            held->name = name;
        }
        drawn->whyNot = held->whyNot;
        if (held->vehicle && width > 0 && height > 0) {
            drawn->image.width = width;
            drawn->image.height = height;
            render::View view;
            view.turn = turn;
            if (sanAndreas) {
                held->vehicles->draw(*held->vehicle, paint, view, drawn->image);
            } else {
                held->vehicles->draw(*held->vehicle, primary, secondary, view, drawn->image);
            }
        }
    };
    job.done = [this, frame, drawn] {
        if (drawn->overtaken || *m_latestFrame != frame) {
            return;
        }
        m_pictureShown = m_pictureVehicle;
        m_whyNoPicture = drawn->whyNot;
        if (!m_whyNoPicture.empty()) {
            setPicture(kPicture, {}, m_whyNoPicture);
        } else {
            setPicture(kPicture, std::move(drawn->image), "");
        }
    };
    // A car read in a few milliseconds comes without a word; one that takes
    // longer is said to be on its way, in place of the one picked before.
    job.slowAfter = kSlowPicture;
    job.slow = [this, frame] {
        if (*m_latestFrame == frame && m_pictureShown != m_pictureVehicle) {
            setPicture(kPicture, {}, kLoadingVehicle);
        }
    };
    performInBackground(Work::ShowPicture, std::move(job));
}

void форма_покраски::onClick(std::string_view control) {
    if (control == "кнопка_отменить") {
        кнопка_отменить_Click();
    } else if (control == "кнопка_применить") {
        кнопка_применить_Click();
    } else if (control == "кнопка_след_раскраска") {
        кнопка_след_раскраска_Click();
    } else if (control == "кнопка_свой_цвет1") {
        кнопка_свой_цвет1_Click();
    } else if (control == "кнопка_свой_цвет2") {
        кнопка_свой_цвет2_Click();
    } else if (control == "кнопка_свой_цвет3") {
        кнопка_свой_цвет3_Click();
    } else if (control == "кнопка_свой_цвет4") {
        кнопка_свой_цвет4_Click();
    } else if (control == "кнопка_родные_цвета") {
        кнопка_родные_цвета_Click();
    }
}

void форма_покраски::onPick(std::string_view control) {
    if (control == "Combo1") {
        Combo1_Click();
    } else if (control == "комбо_цвет1") {
        комбо_цвет1_Click();
    } else if (control == "комбо_цвет2") {
        комбо_цвет2_Click();
    } else if (control == "комбо_оттенки1") {
        комбо_оттенки1_Click();
    } else if (control == "комбо_оттенки2") {
        комбо_оттенки2_Click();
    } else if (control == "комбо_цвет3") {
        setText("тхт_цвет3", PaletteToken(text("комбо_цвет3")));
    } else if (control == "комбо_цвет4") {
        setText("тхт_цвет4", PaletteToken(text("комбо_цвет4")));
    }
    // Whatever the player picks now, Apply goes back to adding what is on screen.
    m_jobIsOriginal = false;
    // A colour or shade picked: the picture shows the choice once both are known.
    if (control != "Combo1") {
        m_chipPressed = false;
        perform(Work::PickColour, [&] { ShowPicture(); });
    }
}

void форма_покраски::Combo1_Click() {
    const std::string name = text("Combo1");
    if (!name.empty()) {
        setEnabled("комбо_цвет1", true);
        setEnabled("комбо_цвет2", true);
        setEnabled("кнопка_свой_цвет1", true);
        setEnabled("кнопка_свой_цвет2", true);
        setEnabled("кнопка_родные_цвета", true);
        setEnabled("комбо_цвет3", true);
        setEnabled("комбо_цвет4", true);
        setEnabled("кнопка_свой_цвет3", true);
        setEnabled("кнопка_свой_цвет4", true);
    }
    ShowColoursThreeAndFour();
    setText("txt_car", core::vehicleToken(name));
    perform(Work::PickVehicle, [&] {
        ShowCurrentColours(name);
        LoadVehicle(name);
        ShowPicture();
    });
}

// Colours 3 and 4 show while the paint job is of four colours a variant: as
// the seed keeps a job on the vehicle of its first variant, whatever is picked
// after it, they follow that vehicle, else the one picked. Told again wherever
// the job's vehicle changes, so that the lists on screen are always those the
// next variant is composed of.
void форма_покраски::ShowColoursThreeAndFour() {
    const bool four = FourColours();
    for (const char* control : {"метка_цвет3", "комбо_цвет3", "метка_цвет4", "комбо_цвет4",
                                "кнопка_свой_цвет3", "кнопка_свой_цвет4"}) {
        setVisible(control, four);
    }
}

форма_покраски::LoadOutcome форма_покраски::Load(const files::GameChoice& welcomeOptions) {
    m_game = welcomeOptions.gta3 ? files::Game::Gta3 : files::Game::ViceCity;
    // San Andreas' vehicles are read from its folder, which useGameFile hands over.
    if (welcomeOptions.sanAndreas) {
        m_game = files::Game::SanAndreas;
        return LoadOutcome::Loaded;
    }
    if (welcomeOptions.viceCity && !LoadCarlistVC()) {
        return LoadOutcome::ProgramEnded;
    }
    if (welcomeOptions.gta3 && !LoadCarlistGTA3()) {
        return LoadOutcome::ProgramEnded;
    }
    return LoadOutcome::Loaded;
}

bool форма_покраски::LoadCarlistVC() {
    return LoadCarlist(files::Game::ViceCity);
}

bool форма_покраски::LoadCarlistGTA3() {
    return LoadCarlist(files::Game::Gta3);
}

// The game's own definitions in its folder, else its list beside the program;
// its colour lists wait for the palette.
bool форма_покраски::LoadCarlistSA(const std::string& gameFolder) {
    const files::VehicleListResult read =
        readGameVehicleList(files::Game::SanAndreas, gameFolder, m_dataFolder,
                            [this](const std::string& name) { addItem("Combo1", name); })
            .result;
    if (read == files::VehicleListResult::Missing) {
        desktop().showMessage(*this, kNoSanAndreasVehicles);
        desktop().endProgramNow();
        return false;
    }
    return TakeVehicleList(files::Game::SanAndreas, read);
}

// False when the program has been ended; an unreadable list only stops loading.
bool форма_покраски::LoadCarlist(files::Game game) {
    const files::VehicleListResult read = files::readVehicleList(
        m_dataFolder, game, [this](const std::string& name) { addItem("Combo1", name); });
    if (read == files::VehicleListResult::Missing) {
        desktop().showMessage(
            *this,
            {"Не найден необходимый для работы мастера файл carlist_GTA_three.cfg (или "
             "carlist_VC.cfg), который должен находиться в каталоге программы и содержать в себе "
             "список всего транспорта Vice City. Поэтому, чтобы мастер заработал, тебе придётся "
             "создать такой файл или переустановить прогу, а сейчас мастер аварийно закрывается!",
             "А carlist'a-то и нету!", BoxIcon::Error, BoxButtons::Ok});
        desktop().endProgramNow();
        return false;
    }
    return TakeVehicleList(game, read);
}

bool форма_покраски::TakeVehicleList(files::Game game, files::VehicleListResult read) {
    if (read == files::VehicleListResult::NotAFile || read == files::VehicleListResult::TooLarge) {
        desktop().showMessage(*this, vehicleListRefused(game, read));
        desktop().endProgramNow();
        return false;
    }
    if (read == files::VehicleListResult::Failed) {
        return true;
    }
    if (game == files::Game::SanAndreas) {
        m_vehiclesLoaded = true;
        return true;
    }
    active_colour_list = "комбо_цвет1";
    FillColourList();
    active_colour_list = "комбо_цвет2";
    FillColourList();
    variant_number = 1;
    return true;
}

void форма_покраски::кнопка_отменить_Click() {
    ConfirmCloseShop();
}

void форма_покраски::ConfirmCloseShop() {
    const BoxAnswer answer = desktop().showMessage(
        *this, {"Закрываем цех?", "Выходим?", BoxIcon::Question, BoxButtons::YesNo});
    if (answer == BoxAnswer::Yes) {
        close();
    }
}

void форма_покраски::FillColourList() {
    if (m_game != files::Game::SanAndreas) {
        addItems(active_colour_list, core::colour_catalogue::entryTexts());
        return;
    }
    // Every colour the game takes, in file order; a file that cannot be read
    // still offers the numbers the game has room for.
    const std::size_t count =
        m_colours ? std::min(m_colours->palette.size(), core::kSanAndreasPaletteLimit)
                  : core::kSanAndreasPaletteLimit;
    std::vector<std::string> items;
    for (std::size_t index = 0; index < count; ++index) {
        items.push_back(ownColourText(static_cast<int>(index)));
    }
    addItems(active_colour_list, items);
}

void форма_покраски::кнопка_применить_Click() {
    // The kept original's pairs go back as they are, with nothing added.
    if (!m_jobIsOriginal) {
        if (!ValidateVariant()) {
            return;
        }
        TellTheGamesLimit();
        AddVariant();
    }
    // Mod Loader may give the game another file for this vehicle: said first,
    // and the one file the game reads whole may be repainted instead.
    m_writing = {text("txt_path_to_file"), ColourFolder(), false};
    if (std::optional<GameFile> modFile = TellModLoader()) {
        m_writing = std::move(*modFile);
    }
    core::KeptOriginal kept;
    core::RewriteResult result = core::RewriteResult::OtherFailure;
    const std::string colourFile = m_writing.colourFile;
    const std::string folder = m_writing.folder;
    const std::string line = text("txt_rezultat");
    const core::NewColours newColours = NewColoursOfJob();
    const bool sanAndreas = m_game == files::Game::SanAndreas;
    perform(Work::Repaint, [&] {
        // San Andreas' line is found, and its colours counted, by its own rules.
        if (sanAndreas) {
            result = core::RewriteColourFile(core::ColourFileRules::SanAndreas, colourFile, folder,
                                             paint_job_vehicle, line, newColours,
                                             core::Original::Keep, &kept);
            return;
        }
        result = newColours.empty()
                     ? core::RewriteColourFile(colourFile, folder, paint_job_vehicle, line,
                                               core::Original::Keep, &kept)
                     : core::RewriteColourFile(colourFile, folder, paint_job_vehicle, line,
                                               newColours, core::Original::Keep, &kept);
    });
    // Told whatever came of the repaint: the original is kept there from now on.
    if (kept.result == core::KeptOriginal::Result::KeptUnderOwnName) {
        desktop().showMessage(*this, originalKeptAside(kept.name));
    }
    // Told once the repaint went ahead, as the box says.
    if (kept.result == core::KeptOriginal::Result::Lost && result == core::RewriteResult::Success) {
        desktop().showMessage(*this, originalLost(kept.name, kept.keptAt));
    }
    ShowRewriteResult(result);
    // Still open: whatever the repaint did, the chips and the picture show the
    // file as it is now.
    if (isOpen()) {
        ReadColourFile();
        // The colours chosen here count on the palette as it was: another
        // program that has lengthened or shortened it since makes their
        // numbers another colour's.
        if (!m_newColours.empty() && (!m_colours || m_colours->palette.size() != m_newFrom)) {
            ForgetNewColours();
            // The rewrite's own box has said so already.
            if (result != core::RewriteResult::PaletteChanged) {
                desktop().showMessage(*this, kNewColoursForgotten);
            }
        }
        ShowSwatches("комбо_цвет1");
        ShowSwatches("комбо_цвет2");
        ShowSwatches("комбо_оттенки1");
        ShowSwatches("комбо_оттенки2");
        ShowSwatches("комбо_цвет3");
        ShowSwatches("комбо_цвет4");
        // The file read again may have moved the vehicle's line to the other section.
        ShowColoursThreeAndFour();
        ShowCurrentColours(text("Combo1"));
        ShowPicture();
    }
}

void форма_покраски::ShowRewriteResult(core::RewriteResult result, bool rightsAsked) {
    switch (result) {
        case core::RewriteResult::Success:
            desktop().showMessage(*this,
                                  {"Транспортное средство успешно перекрашено! Запускай игру и "
                                   "смотри, что получилось! :)",
                                   "Покраска завершена!", BoxIcon::Information, BoxButtons::Ok});
            close();
            break;
        case core::RewriteResult::PathFailure:
            if (isSanAndreasDefinitiveEdition(text("txt_path_to_GTA"))) {
                desktop().showMessage(*this, kSanAndreasDefinitiveEdition);
            } else if (isDefinitiveEdition(text("txt_path_to_GTA"))) {
                desktop().showMessage(*this, kDefinitiveEdition);
            }
            desktop().showMessage(
                *this,
                {"Путь к GTA был указан неправильно! Перезапусти мастер и введи правильный путь!",
                 "ПУТЬ НЕКОРРЕКТЕН!", BoxIcon::Error, BoxButtons::Ok});
            close();
            break;
        case core::RewriteResult::OtherFailure:
            // Said in a box of its own when it is the right to write that lacks;
            // with administrator rights asked for already, it is something else.
            if (rightsAsked || !TellTheRightToWrite()) {
                desktop().showMessage(*this, kSomethingWrong);
            }
            break;
        // Both leave the colour file as it was and the window open.
        case core::RewriteResult::NoVehicleLine:
            desktop().showMessage(*this, noVehicleLine(paint_job_vehicle));
            break;
        case core::RewriteResult::LineTooLong:
            desktop().showMessage(*this, kLineTooLong);
            break;
        case core::RewriteResult::NotAFile:
            desktop().showMessage(*this, kColourFileNotAFile);
            break;
        case core::RewriteResult::TooLarge:
            desktop().showMessage(*this, kColourFileTooLarge);
            break;
        // The other one may finish any moment: the player tries again from here.
        case core::RewriteResult::Busy:
            desktop().showMessage(*this, kAnotherRepaint);
            break;
        case core::RewriteResult::LockInTheWay:
            desktop().showMessage(*this, lockInTheWay(m_writing.folder));
            break;
        case core::RewriteResult::TempInTheWay:
            desktop().showMessage(*this, tempInTheWay(m_writing.folder));
            break;
        // Only a run with administrator rights refuses, when what it found
        // differs from what this process asked for.
        case core::RewriteResult::Refused:
            desktop().showMessage(*this, kSomethingWrong);
            break;
        // These three leave the colour file as it was and the window open.
        case core::RewriteResult::PaletteFull: {
            const std::string repeated =
                m_colours ? repeatedColourNumbers(m_colours->palette) : std::string();
            desktop().showMessage(
                *this,
                {"В палитре carcols.dat уже " +
                     std::to_string(core::paletteLimitOf(colourRulesOf(m_game))) +
                     " цветов, а больше игра не прочтёт, так что я "
                     "ничего не менял. Выбери цвет, который в палитре уже есть." +
                     (repeated.empty() ? std::string()
                                       : " Кстати, одни и те же цвета в ней стоят под номерами " +
                                             repeated + "."),
                 "Палитра заполнена!", BoxIcon::Warning, BoxButtons::Ok});
            break;
        }
        case core::RewriteResult::NoPaletteSection:
            desktop().showMessage(
                *this, {"Свой цвет добавить некуда: в этом carcols.dat нет одного раздела col "
                        "перед разделом car (его нет вовсе, он стоит после car или их "
                        "несколько). Чтобы не сбить номера остальных цветов, я ничего не менял.",
                        "Некуда добавить цвет!", BoxIcon::Warning, BoxButtons::Ok});
            break;
        case core::RewriteResult::PaletteChanged:
            desktop().showMessage(
                *this, {"Пока ты выбирал цвета, палитру в carcols.dat кто-то поменял, и номер "
                        "нового цвета вышел бы неправильным. Я ничего не менял: выбери свой цвет "
                        "ещё раз и снова нажми \"Применить раскраски\".",
                        "Палитра изменилась!", BoxIcon::Warning, BoxButtons::Ok});
            break;
    }
}

// The mod that decides this vehicle's colours under Mod Loader, told before the
// rewrite; the mod's own file to repaint instead, when the game reads it whole
// and the player says so. Its data folder holds the kept original as the
// game's does, so only a file in a folder named data is offered.
std::optional<GameFile> форма_покраски::TellModLoader() {
    const std::string gameFolder = text("txt_path_to_GTA");
    if (!hasModLoader(gameFolder)) {
        return std::nullopt;
    }
    ModLoaderColours mods;
    perform(Work::FindModLoader,
            [&] { mods = findModLoaderColours(gameFolder, paint_job_vehicle); });
    const std::vector<std::string> deciding = mods.deciding();
    if (deciding.empty()) {
        return std::nullopt;
    }
    if (std::optional<GameFile> whole = mods.wholeFileToRepaint()) {
        if (desktop().showMessage(*this, repaintTheModsFile(gameFolder, whole->colourFile,
                                                            paint_job_vehicle)) == BoxAnswer::Yes) {
            return whole;
        }
        return std::nullopt;
    }
    desktop().showMessage(*this, modsDecide(gameFolder, deciding, paint_job_vehicle));
    return std::nullopt;
}

// A box of its own for a refused write, and on Windows the offer to write with
// administrator rights, once, in carpaint itself run elevated for this rewrite.
// True when that has been said.
bool форма_покраски::TellTheRightToWrite() {
    const std::string colourFile = m_writing.colourFile;
    const std::string folder = m_writing.folder;
    switch (core::rightToWrite(colourFile, folder)) {
        case core::WriteRight::Granted:
            return false;
        case core::WriteRight::ReadOnlyFile:
            desktop().showMessage(*this, readOnlyColourFile(colourFile));
            return true;
        case core::WriteRight::Denied:
            break;
    }
    const std::string dataFolder = core::dataFolderOf(folder);
    if (!desktop().canRunElevated()) {
        desktop().showMessage(*this, noRightToWrite(dataFolder));
        return true;
    }
    if (desktop().showMessage(*this, askForAdministrator(dataFolder)) != BoxAnswer::Yes) {
        return true;
    }
    const core::OriginalFile before = core::findOriginal(folder);
    // The elevated run works out the folder of the file again from the game
    // folder, as this process did.
    const ElevatedRun run = desktop().runElevated(
        *this, rewriteArguments({std::string(gameWord(m_game)), text("txt_path_to_GTA"), colourFile,
                                 paint_job_vehicle, text("txt_rezultat"), NewColoursOfJob()}));
    switch (run.outcome) {
        case ElevatedRun::Outcome::Finished: {
            // The elevated run kept the original under a name of its own: told
            // here, as a rewrite of the player's own is, by what its record names.
            const core::OriginalFile after = core::findOriginal(folder);
            if (after.trust == core::OriginalTrust::Trusted && after.name != core::kOriginalName &&
                (before.trust != core::OriginalTrust::Trusted || before.name != after.name)) {
                desktop().showMessage(*this, originalKeptAside(after.name));
            }
            // A record stood for an original that is no more: the elevated
            // run kept nothing in its place, as the player's own would not.
            const core::RewriteResult result = rewriteResultOf(run.exitCode);
            if (result == core::RewriteResult::Success && after.recorded &&
                after.trust != core::OriginalTrust::Trusted) {
                desktop().showMessage(*this, originalLost(after.name, after.keptAt));
            }
            ShowRewriteResult(result, true);
            break;
        }
        case ElevatedRun::Outcome::Refused:
            desktop().showMessage(*this, kAdministratorRefused);
            break;
        case ElevatedRun::Outcome::Failed:
        case ElevatedRun::Outcome::Unavailable:
            desktop().showMessage(*this, kAdministratorFailed);
            break;
    }
    return true;
}

// The game takes only the first eight pairs of a vehicle's line: the ninth
// variant is said once, and added all the same, as asked. Extra pairs do the
// game no harm, and a question asked only once could not keep its answer.
void форма_покраски::TellTheGamesLimit() {
    if (variant_number == static_cast<int>(core::kGamePairLimit) + 1 && !m_ninthVariantTold) {
        m_ninthVariantTold = true;
        desktop().showMessage(*this, kNinthVariant);
    }
}

void форма_покраски::кнопка_след_раскраска_Click() {
    if (!ValidateVariant()) {
        return;
    }
    TellTheGamesLimit();
    AddVariant();
    m_jobIsOriginal = false;
}

void форма_покраски::комбо_оттенки1_Click() {
    setText("тхт_цвет1", core::colourToken(text("комбо_оттенки1")));
}

void форма_покраски::комбо_оттенки2_Click() {
    setText("тхт_цвет2", core::colourToken(text("комбо_оттенки2")));
}

void форма_покраски::комбо_цвет1_Click() {
    ColourPicked("комбо_цвет1", "тхт_цвет1", "комбо_оттенки1", &форма_покраски::FillShadeList1);
}

void форма_покраски::FillShadeList1(core::ShadeRange range) {
    FillShadeList("тхт_цвет1", "комбо_оттенки1", range);
}

void форма_покраски::ApplyBasicColour() {
    const auto index = core::colour_catalogue::basicColourOf(text(active_colour_list));
    if (!index) {
        return;
    }
    setText(active_colour_box, core::colourToken(*index));
    clearItems(active_shade_list);
    setEnabled(active_shade_list, false);
}

void форма_покраски::комбо_цвет2_Click() {
    ColourPicked("комбо_цвет2", "тхт_цвет2", "комбо_оттенки2", &форма_покраски::FillShadeList2);
}

void форма_покраски::ColourPicked(const char* colourList, const char* colourBox,
                                  const char* shadeList,
                                  void (форма_покраски::*fillShadeList)(core::ShadeRange)) {
    active_colour_list = colourList;
    active_colour_box = colourBox;
    active_shade_list = shadeList;
    ApplyBasicColour();
    if (const auto range = core::colour_catalogue::shadeGroupOf(text(colourList))) {
        (this->*fillShadeList)(*range);
    }
    // The player's own colour needs no shade, as a basic colour does not.
    if (const std::optional<int> own = ownColourOf(text(colourList))) {
        setText(colourBox, core::colourToken(std::to_string(*own)));
        clearItems(shadeList);
        setEnabled(shadeList, false);
    }
}

std::string форма_покраски::PaletteToken(const std::string& item) const {
    const std::optional<int> index = ownColourOf(item);
    return index ? core::colourToken(std::to_string(*index)) : std::string();
}

bool форма_покраски::FourColours() const {
    // A job begun keeps the shape of its first variant: the file read again
    // after a refused Apply may say otherwise of its vehicle, and a line of
    // pairs and fours at once is one no section takes.
    if (variant_number > 1) {
        return m_jobFourColours;
    }
    return FourColours(text("Combo1"));
}

bool форма_покраски::FourColours(const std::string& vehicle) const {
    if (m_game != files::Game::SanAndreas || !m_sanAndreas || vehicle.empty()) {
        return false;
    }
    const core::SanAndreasVehicleColours* colours = m_sanAndreas->coloursOf(vehicle);
    return colours != nullptr && colours->fourColours;
}

// San Andreas' variants as the game takes them from the vehicle's last line:
// the chips show all four colours of a car4 line, and the picture the first two.
void форма_покраски::ShowSanAndreasColours(const std::string& vehicle) {
    std::vector<ColourChip> chips;
    m_currentQuads.clear();
    const core::SanAndreasVehicleColours* colours =
        m_sanAndreas ? m_sanAndreas->coloursOf(vehicle) : nullptr;
    if (colours != nullptr && m_colours) {
        const core::Palette& palette = m_colours->palette;
        m_currentQuads = colours->variants;
        for (const core::ColourQuad& quad : colours->variants) {
            m_currentPairs.push_back({quad.first, quad.second});
            ColourChip chip{colourOf(palette, quad.first), colourOf(palette, quad.second),
                            "Цвет 1: " + std::to_string(quad.first) +
                                ", цвет 2: " + std::to_string(quad.second)};
            if (colours->fourColours) {
                chip.more = {colourOf(palette, quad.third), colourOf(palette, quad.fourth)};
                chip.tooltip += ", цвет 3: " + std::to_string(quad.third) +
                                ", цвет 4: " + std::to_string(quad.fourth);
            }
            chips.push_back(std::move(chip));
        }
    }
    setChips("цвета_сейчас", std::move(chips));
}

void форма_покраски::FillShadeList2(core::ShadeRange range) {
    FillShadeList("тхт_цвет2", "комбо_оттенки2", range);
}

void форма_покраски::FillShadeList(const char* colourBox, const char* shadeList,
                                   core::ShadeRange range) {
    setText(colourBox, "");
    setEnabled(shadeList, true);
    clearItems(shadeList);
    addItems(shadeList, core::colour_catalogue::shadeTexts(range));
    ShowSwatches(shadeList);
}

core::VariantChoice форма_покраски::CurrentChoice() const {
    core::VariantChoice choice;
    choice.colour1 = text("комбо_цвет1");
    choice.colour2 = text("комбо_цвет2");
    choice.shade1Enabled = enabled("комбо_оттенки1");
    choice.shade1 = text("комбо_оттенки1");
    choice.shade2Enabled = enabled("комбо_оттенки2");
    choice.shade2 = text("комбо_оттенки2");
    return choice;
}

core::FourColourChoice форма_покраски::CurrentFourColours() const {
    return {{text("комбо_цвет1"), text("комбо_цвет2"), text("комбо_цвет3"), text("комбо_цвет4")}};
}

bool форма_покраски::ValidateVariant() {
    // Colours 3 and 4 of a four-colour vehicle are chosen as 1 and 2 are; its
    // palette's colours have no shades.
    if (FourColours()) {
        if (core::ValidateVariant(CurrentFourColours()) == core::VariantWarning::NoColour) {
            desktop().showMessage(*this, kNoColour);
            return false;
        }
        return true;
    }
    switch (core::ValidateVariant(CurrentChoice())) {
        case core::VariantWarning::NoColour:
            desktop().showMessage(*this, kNoColour);
            return false;
        case core::VariantWarning::NoShade:
            desktop().showMessage(*this, kNoShade);
            return false;
        case core::VariantWarning::None:
            break;
    }
    return true;
}

void форма_покраски::AddVariant() {
    core::PaintJob job;
    job.vehicleToken = text("txt_car");
    job.colourToken1 = text("тхт_цвет1");
    job.colourToken2 = text("тхт_цвет2");
    job.line = text("txt_rezultat");
    job.summary = text("метка_что_выходит");
    job.variantNumber = variant_number;
    job.vehicle = paint_job_vehicle;

    m_jobFourColours = FourColours();
    if (m_jobFourColours) {
        job.colourToken3 = text("тхт_цвет3");
        job.colourToken4 = text("тхт_цвет4");
        core::AddVariant(job, CurrentFourColours(), text("Combo1"));
    } else {
        core::AddVariant(job, CurrentChoice(), text("Combo1"));
    }

    setText("txt_rezultat", job.line);
    setText("метка_что_выходит", job.summary);
    variant_number = job.variantNumber;
    paint_job_vehicle = job.vehicle;
}

void форма_покраски::кнопка_свой_цвет1_Click() {
    ChooseOwnColour("комбо_цвет1", "тхт_цвет1", "комбо_оттенки1");
}

void форма_покраски::кнопка_свой_цвет2_Click() {
    ChooseOwnColour("комбо_цвет2", "тхт_цвет2", "комбо_оттенки2");
}

void форма_покраски::кнопка_свой_цвет3_Click() {
    ChooseOwnColour("комбо_цвет3", "тхт_цвет3", nullptr);
}

void форма_покраски::кнопка_свой_цвет4_Click() {
    ChooseOwnColour("комбо_цвет4", "тхт_цвет4", nullptr);
}

void форма_покраски::ChooseOwnColour(const char* colourList, const char* colourBox,
                                     const char* shadeList) {
    // Without the palette there is no telling which number a colour takes.
    if (!m_colours) {
        desktop().showMessage(*this, m_colourFileRead ? kNoPaletteForOwnColour : kPaletteNotRead);
        return;
    }
    // The slot's colour, else the one the game gives the vehicle first there.
    const std::string_view list = colourList;
    std::optional<core::Rgb> initial;
    if (const std::optional<int> index = tokenIndex(text(colourBox))) {
        initial = ColourOf(*index);
    }
    if (!initial && !m_currentQuads.empty() && (list == "комбо_цвет3" || list == "комбо_цвет4")) {
        const core::ColourQuad& first = m_currentQuads.front();
        initial = ColourOf(list == "комбо_цвет3" ? first.third : first.fourth);
    }
    if (!initial && !m_currentPairs.empty() && (list == "комбо_цвет1" || list == "комбо_цвет2")) {
        const core::ColourPair& first = m_currentPairs.front();
        initial = ColourOf(list == "комбо_цвет1" ? first.main : first.second);
    }
    const std::optional<core::Rgb> chosen =
        desktop().chooseColour(*this, initial.value_or(core::Rgb{}), ColoursAtHand());
    if (!chosen) {
        return;
    }
    if (const std::optional<int> index = NumberOf(*chosen)) {
        ShowColourNumber(colourList, shadeList, *index);
    }
}

std::optional<int> форма_покраски::NumberOf(core::Rgb colour) {
    const core::Palette& palette = m_colours->palette;
    if (const std::optional<int> index = palette.indexOf(colour)) {
        return index;
    }
    const auto chosen = std::find(m_newColours.begin(), m_newColours.end(), colour);
    if (chosen != m_newColours.end()) {
        return static_cast<int>(m_newFrom) + static_cast<int>(chosen - m_newColours.begin());
    }
    switch (m_room) {
        case core::PaletteRoom::NoSection:
        case core::PaletteRoom::AfterCars:
            desktop().showMessage(*this, kNoPaletteForOwnColour);
            return std::nullopt;
        case core::PaletteRoom::Full:
        case core::PaletteRoom::Room:
            break;
    }
    // San Andreas' table holds 128, and the game writes past it for more.
    const std::size_t limit = core::paletteLimitOf(colourRulesOf(m_game));
    if (palette.size() + m_newColours.size() >= limit) {
        desktop().showMessage(*this, paletteFull(palette, m_newColours.size(), limit));
        return std::nullopt;
    }
    if (m_newColours.empty()) {
        m_newFrom = palette.size();
    }
    m_newColours.push_back(colour);
    return static_cast<int>(m_newFrom + m_newColours.size() - 1);
}

void форма_покраски::ShowColourNumber(const char* colourList, const char* shadeList, int index) {
    const std::string entry = entryTextOf(index, m_game);
    const std::vector<std::string>& items = state(colourList).items;
    auto row = std::find(items.begin(), items.end(), entry) - items.begin();
    if (static_cast<std::size_t>(row) == items.size()) {
        if (!ownColourOf(entry)) {
            return;  // a list that could not be filled
        }
        addItem(colourList, entry);
        ShowSwatches(colourList);
    }
    // Picked as the player would pick it, so that the slot's own handler
    // sets its token, its shades and the picture.
    pick(colourList, static_cast<int>(row));
    // San Andreas' colours 3 and 4 have no shades, nor does its palette.
    if (shadeList != nullptr && core::colour_catalogue::shadeGroupOf(entry)) {
        const std::vector<std::string>& shades = state(shadeList).items;
        const std::string shade =
            core::colour_catalogue::indexText(static_cast<core::ColourIndex>(index));
        pick(shadeList,
             static_cast<int>(std::find(shades.begin(), shades.end(), shade) - shades.begin()));
    }
}

// The dialogs of both systems have sixteen slots for the user's own colours:
// first the colours the vehicle has now, then those chosen here, then the
// file's own that the lists do not offer.
std::vector<core::Rgb> форма_покраски::ColoursAtHand() const {
    constexpr std::size_t kSlots = 16;
    constexpr int kBeyondTheCatalogue = 81;
    std::vector<core::Rgb> hand;
    const auto add = [&](std::optional<core::Rgb> colour) {
        if (colour && hand.size() < kSlots &&
            std::find(hand.begin(), hand.end(), *colour) == hand.end()) {
            hand.push_back(*colour);
        }
    };
    // San Andreas' car4 vehicles have four colours a variant, all at hand.
    if (FourColours(text("Combo1"))) {
        for (const core::ColourQuad& quad : m_currentQuads) {
            for (const int index : {quad.first, quad.second, quad.third, quad.fourth}) {
                add(ColourOf(index));
            }
        }
    } else {
        for (const core::ColourPair& pair : m_currentPairs) {
            add(ColourOf(pair.main));
            add(ColourOf(pair.second));
        }
    }
    for (const core::Rgb& colour : m_newColours) {
        add(colour);
    }
    for (int index = kBeyondTheCatalogue; index < static_cast<int>(m_colours->palette.size());
         ++index) {
        add(m_colours->palette.colour(index));
    }
    return hand;
}

core::NewColours форма_покраски::NewColoursOfJob() const {
    core::NewColours added;
    added.firstIndex = static_cast<int>(m_newFrom);
    // The colours up to the last one the job names; one chosen and left
    // unused before it still takes its place, so that the numbers hold.
    std::string_view rest = text("txt_rezultat");
    const std::string vehicle = core::vehicleToken(paint_job_vehicle);
    if (m_newColours.empty() || !rest.starts_with(vehicle)) {
        return added;
    }
    rest.remove_prefix(vehicle.size());
    std::size_t count = 0;
    for (std::size_t comma = rest.find(','); comma != std::string_view::npos;
         rest.remove_prefix(comma + 1), comma = rest.find(',')) {
        if (const std::optional<int> index = tokenIndex(std::string(rest.substr(0, comma + 1)));
            index && *index >= added.firstIndex) {
            count = std::max(count, static_cast<std::size_t>(*index - added.firstIndex) + 1);
        }
    }
    added.colours.assign(
        m_newColours.begin(),
        m_newColours.begin() + static_cast<std::ptrdiff_t>(std::min(count, m_newColours.size())));
    return added;
}

void форма_покраски::ForgetNewColours() {
    const int from = static_cast<int>(m_newFrom);
    // Before the colours go: whether the paint job names one of them.
    const bool jobNamesThem = !NewColoursOfJob().empty();
    m_newColours.clear();
    const std::pair<const char*, const char*> slots[] = {{"комбо_цвет1", "тхт_цвет1"},
                                                         {"комбо_цвет2", "тхт_цвет2"},
                                                         {"комбо_цвет3", "тхт_цвет3"},
                                                         {"комбо_цвет4", "тхт_цвет4"}};
    for (const auto& [list, box] : slots) {
        const ControlState& shown = state(list);
        std::vector<std::string> kept;
        int picked = -1;
        bool pickedGone = false;
        for (std::size_t row = 0; row < shown.items.size(); ++row) {
            const bool selected = static_cast<int>(row) == shown.selected;
            if (const std::optional<int> own = ownColourOf(shown.items[row]); own && *own >= from) {
                pickedGone = pickedGone || selected;
                continue;
            }
            if (selected) {
                picked = static_cast<int>(kept.size());
            }
            kept.push_back(shown.items[row]);
        }
        if (kept.size() == shown.items.size()) {
            continue;
        }
        clearItems(list);
        addItems(list, kept);
        if (picked >= 0) {
            select(list, picked);
        }
        if (pickedGone) {
            setText(box, "");
        }
        ShowSwatches(list);
    }
    if (jobNamesThem) {
        setText("txt_rezultat", "");
        setText("метка_что_выходит", core::kNoVariantYet);
        variant_number = 1;
        paint_job_vehicle.clear();
        m_jobIsOriginal = false;
        ShowColoursThreeAndFour();
    }
}

void форма_покраски::кнопка_родные_цвета_Click() {
    const std::string vehicle = text("Combo1");
    const std::string folder = ColourFolder();
    if (m_game == files::Game::SanAndreas) {
        TakeOriginalSanAndreasColours(vehicle, folder);
        return;
    }
    core::OriginalPairs original;
    perform(Work::FindOriginal, [&] { original = core::readOriginalPairs(folder, vehicle); });
    if (original.status != core::OriginalPairs::Status::Found || original.pairs.empty()) {
        desktop().showMessage(*this, noOriginalPairs(original.status, vehicle));
        return;
    }
    // As if the player had added each pair as a variant of this vehicle.
    core::PaintJob job;
    job.vehicleToken = core::vehicleToken(vehicle);
    job.variantNumber = 1;
    for (const core::ColourPair& pair : original.pairs) {
        job.colourToken1 = core::colourToken(std::to_string(pair.main));
        job.colourToken2 = core::colourToken(std::to_string(pair.second));
        core::VariantChoice choice;
        choice.colour1 = entryTextOf(pair.main, m_game);
        choice.colour2 = entryTextOf(pair.second, m_game);
        core::AddVariant(job, choice, vehicle);
    }
    TakeOriginalJob(job);
}

// The kept original's variants as the paint job, which Apply writes as it stands.
void форма_покраски::TakeOriginalJob(const core::PaintJob& job, bool fourColours) {
    setText("txt_rezultat", job.line);
    setText("метка_что_выходит", job.summary);
    variant_number = job.variantNumber;
    paint_job_vehicle = job.vehicle;
    m_jobIsOriginal = true;
    m_jobFourColours = fourColours;
    ShowColoursThreeAndFour();
}

// San Andreas' original by that game's rules: each variant of a car4 line
// four colours, of a car line two, as the player would have added them.
void форма_покраски::TakeOriginalSanAndreasColours(const std::string& vehicle,
                                                   const std::string& folder) {
    core::OriginalSanAndreasColours original;
    perform(Work::FindOriginal,
            [&] { original = core::readOriginalSanAndreasColours(folder, vehicle); });
    if (original.status != core::OriginalPairs::Status::Found ||
        original.colours.variants.empty()) {
        desktop().showMessage(*this, noOriginalPairs(original.status, vehicle));
        return;
    }
    core::PaintJob job;
    job.vehicleToken = core::vehicleToken(vehicle);
    job.variantNumber = 1;
    for (const core::ColourQuad& quad : original.colours.variants) {
        const auto token = [](int index) { return core::colourToken(std::to_string(index)); };
        job.colourToken1 = token(quad.first);
        job.colourToken2 = token(quad.second);
        if (original.colours.fourColours) {
            job.colourToken3 = token(quad.third);
            job.colourToken4 = token(quad.fourth);
            core::AddVariant(
                job,
                core::FourColourChoice{{ownColourText(quad.first), ownColourText(quad.second),
                                        ownColourText(quad.third), ownColourText(quad.fourth)}},
                vehicle);
        } else {
            core::VariantChoice choice;
            choice.colour1 = ownColourText(quad.first);
            choice.colour2 = ownColourText(quad.second);
            core::AddVariant(job, choice, vehicle);
        }
    }
    TakeOriginalJob(job, original.colours.fourColours);
}

}  // namespace wizard
