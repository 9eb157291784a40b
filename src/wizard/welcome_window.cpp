#include "welcome_window.h"

#include "game_file.h"
#include "original_colour_file.h"
#include "paint_shop_window.h"
#include "platform.h"
#include "program_folder.h"
#include "settings_files.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

namespace wizard {

namespace {

constexpr char kParagraph1[] =
    "С помощью этого мастера ты сможешь раскрасить в нужные цвета любые транспортные средства "
    "игр Grand Theft Auto 3 и Grand Theft Auto: Vice City!";
constexpr char kParagraph2[] =
    "Чтобы продолжить, выбери путь к каталогу с игрой, нажав кнопку с тремя точками или введя "
    "его вручную в поле, которое находится рядом с кнопкой, затем выбери, нажав "
    "соответствующий переключатель, из какой GTA (3 или Vice City) транспорт будешь красить. "
    "Ну а если заниматься покраской расхотелось, жми \"Выйти\".";
constexpr char kParagraph3[] =
    "P. S. Ничего страшного, если при вводе пути ты напечатаешь лишние пробелы слева или справа "
    "(но не в самом пути) от пути - мастер их автоматически отбросит. Но если путь всё же "
    "окажется некорректен, мастер ругнётся и закроется, когда будешь применять расраску! Или "
    "если ты выберешь, например, \"Красим транспорт в GTA 3\", а путь укажешь к Vice City, то "
    "ничего путного не получишь! Только глюки могут полезть. :(";

// clang-format off
constexpr ControlRow kControls[] = {
    {.name = "картинка_лого", .kind = Kind::Picture, .caption = "", .tooltip = "",
     .box = {0, 0, 7260, 1005}, .tabIndex = -1},
    {.name = "Label2", .kind = Kind::Label, .caption = "Привет!", .tooltip = "",
     .box = {3000, 1080, 1050, 270}, .tabIndex = -1, .align = Align::Centre,
     .font = FontRole::Greeting},
    {.name = "Label1", .kind = Kind::Label, .caption = kParagraph1, .tooltip = "",
     .box = {0, 1320, 7275, 435}, .tabIndex = -1, .wraps = true},
    {.name = "Label3", .kind = Kind::Label, .caption = kParagraph2, .tooltip = "",
     .box = {0, 1800, 7215, 855}, .tabIndex = -1, .wraps = true},
    {.name = "Label4", .kind = Kind::Label, .caption = kParagraph3, .tooltip = "",
     .box = {0, 2760, 7215, 975}, .tabIndex = -1, .wraps = true},
    {.name = "txt_path_to_file_privet", .kind = Kind::TextBox, .caption = kNoGameFolder,
     .tooltip = "Тут можно разглядеть путь к папке с игрушкой",
     .box = {120, 3840, 6495, 375}, .tabIndex = 2},
    {.name = "кнопка_выбери_путь_к_карколсу", .kind = Kind::Button, .caption = "...",
     .tooltip = "Нажав эту кнопку, сможешь выбрать путь к игре",
     .box = {6720, 3840, 375, 375}, .tabIndex = 3},
    {.name = "оптион_вайс_сити", .kind = Kind::Option,
     .caption = "Красим трансопрот в GTA: Vice City",
     .tooltip = "Если выберешь этот переключатель, будем красить транспорт в GTA: Vice City",
     .box = {120, 4320, 3495, 375}, .tabIndex = 4, .checked = true},
    {.name = "оптион_гта_3", .kind = Kind::Option, .caption = "Красим транспорт в GTA 3",
     .tooltip = "Если выберешь этот переключатель, будем красить транспорт в GTA 3",
     .box = {3600, 4320, 3495, 375}, .tabIndex = 5},
    {.name = "Line1", .kind = Kind::Line, .caption = "", .tooltip = "",
     .box = {0, 4800, 7320, 0}, .tabIndex = -1, .lineColour = LineColour::InactiveTitleBar},
    {.name = "Line2", .kind = Kind::Line, .caption = "", .tooltip = "",
     .box = {0, 4810, 7320, 0}, .tabIndex = -1, .lineColour = LineColour::WindowBackground},
    {.name = "кнопка_выход", .kind = Kind::Button, .caption = "Выйти", .tooltip = "Пока!",
     .box = {4080, 4920, 1455, 375}, .tabIndex = 1},
    {.name = "кнопка_продолжить", .kind = Kind::Button, .caption = "Продолжить >",
     .tooltip = "Дальше", .box = {5520, 4920, 1455, 375}, .tabIndex = 0},
    // The bottom left is free; Tab reaches it after everything there was.
    {.name = "кнопка_вернуть_как_было", .kind = Kind::Button, .caption = "Вернуть родные цвета",
     .tooltip = "Вернёт carcols.dat таким, каким он был до первой покраски",
     .box = {120, 4920, 2415, 375}, .tabIndex = 6},
    // The third game, in the one free place of the row below the line: the
    // seed's options fill theirs. Shown only where the wizard offers it.
    {.name = "оптион_сан_андреас", .kind = Kind::Option, .caption = "GTA: San Andreas",
     .tooltip = "Если выберешь этот переключатель, будем красить транспорт в GTA: San Andreas",
     .box = {2580, 4920, 1455, 375}, .tabIndex = 7, .visible = false},
};
// clang-format on

const Message kNoFolderChosen{"А кто будет путь к папке с игрой выбирать?", "Алё, гараж!",
                              BoxIcon::Question, BoxButtons::Ok};
const Message kNoOriginal{
    "В папке data этой игры нет carcols_original.dat - оригинала, который я сохраняю перед "
    "первой покраской. Так что возвращать нечего, я ничего не трогал.",
    "Оригинала нет!", BoxIcon::Information, BoxButtons::Ok};
const Message kRestoreAsk{
    "Вернуть carcols.dat таким, каким он был до первой покраски? Все раскраски, что ты сделал "
    "с тех пор, пропадут.",
    "Возвращаем как было?", BoxIcon::Question, BoxButtons::YesNo};
// The question, naming when the original was kept where carpaint kept a record of it.
Message restoreAsk(const std::optional<std::int64_t>& keptAt) {
    Message ask = kRestoreAsk;
    if (const std::string when = keptWhen(keptAt); !when.empty()) {
        ask.prompt += " Оригинал я сохранил" + when + ".";
    }
    return ask;
}
// The record tells of an original that is no longer there.
Message originalGone(const std::string& name, const std::optional<std::int64_t>& keptAt) {
    return {"Оригинал carcols.dat, который я сохранил" + keptWhen(keptAt) +
                " перед первой покраской (файл " + name +
                " в папке data), куда-то пропал. Без него вернуть родные цвета я не могу, так что "
                "я ничего не трогал.",
            "Оригинал пропал!", BoxIcon::Warning, BoxButtons::Ok};
}
Message originalNotTrusted(const std::string& name) {
    return {"В папке data лежит " + name +
                ", но это не тот оригинал, что я сохранял перед первой покраской: он пустой, "
                "обрезанный, подменённый или изменённый. Такому я не верю и возвращать его не "
                "стану, так что я ничего не трогал.",
            "Это не мой оригинал!", BoxIcon::Warning, BoxButtons::Ok};
}
const Message kRestored{"Готово! В carcols.dat снова родные цвета. Запускай игру и проверяй!",
                        "Всё как было!", BoxIcon::Information, BoxButtons::Ok};

const Message kUnusablePath{
    "В пути к папке с игрой есть невидимые символы: перевод строки или нулевой байт. С таким "
    "путём я работать не буду и сохранять его не стану. Выбери папку игры кнопкой с тремя "
    "точками или введи путь заново.",
    "Путь не годится!", BoxIcon::Warning, BoxButtons::Ok};
Message unusableSavedPath(std::string_view settingsFile) {
    return {"В файле " + std::string(settingsFile) +
                " записан путь к игре с невидимыми символами: переводом строки или нулевым "
                "байтом. Такой путь я не беру. Выбери папку игры кнопкой с тремя точками или "
                "введи путь заново.",
            "Путь не годится!", BoxIcon::Warning, BoxButtons::Ok};
}

// Only the space character: tabs and other blanks belong to the path.
std::string trimSpaces(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

const WindowTable kWelcomeWindow{
    .name = "форма_Привет",
    .title = "Добро пожаловать в мастер покраски транспорта",
    .width = 7275,
    .height = 5370,
    .controls = kControls,
    .focus = "кнопка_продолжить",
};

форма_Привет::форма_Привет(Desktop& desktop, files::ProgramPlaces folders, GamePlaces places,
                           std::shared_ptr<VehicleSource> vehicles, bool offerSanAndreas)
    : Window(desktop, kWelcomeWindow),
      m_folders(std::move(folders)),
      m_places(std::move(places)),
      m_vehicles(std::move(vehicles)),
      m_offerSanAndreas(offerSanAndreas) {
    setVisible("оптион_сан_андреас", m_offerSanAndreas);
}

std::string форма_Привет::BrowseForFolder(const std::string& sPrompt,
                                          const std::string& startFolder) {
    if (std::optional<std::string> folder = desktop().pickFolder(*this, sPrompt, startFolder)) {
        if (files::isUsablePath(*folder)) {
            path_to_game = std::move(*folder);
        } else {
            desktop().showMessage(*this, kUnusablePath);
        }
    }
    return path_to_game;
}

void форма_Привет::Load() {
    const files::GameChoice choice = files::restoreGameChoice(
        files::readGameChoiceLines(m_folders.settingsFolderToRead(files::kGameChoiceFile)),
        {checked("оптион_вайс_сити"), checked("оптион_гта_3")});
    // Both off is a state the user cannot reach but the file can.
    setChecked("оптион_вайс_сити", choice.viceCity);
    setChecked("оптион_гта_3", choice.gta3);
    if (checked("оптион_вайс_сити")) {
        оптион_вайс_сити_Click();
    }
    if (checked("оптион_гта_3")) {
        оптион_гта_3_Click();
    }
    // San Andreas' own file, read after the seed's: chosen there, it takes the
    // choice as a second option takes it from the first.
    if (m_offerSanAndreas && files::readSanAndreasChoice(m_folders.settingsFolderToRead(
                                 files::kSanAndreasChoiceFile)) == std::optional<bool>(true)) {
        setChecked("оптион_вайс_сити", false);
        setChecked("оптион_гта_3", false);
        setChecked("оптион_сан_андреас", true);
        оптион_сан_андреас_Click();
    }
}

void форма_Привет::onClick(std::string_view control) {
    if (control == "кнопка_выбери_путь_к_карколсу") {
        кнопка_выбери_путь_к_карколсу_Click();
    } else if (control == "кнопка_выход") {
        кнопка_выход_Click();
    } else if (control == "кнопка_продолжить") {
        кнопка_продолжить_Click();
    } else if (control == "кнопка_вернуть_как_было") {
        кнопка_вернуть_как_было_Click();
    } else if (control == "оптион_вайс_сити") {
        оптион_вайс_сити_Click();
    } else if (control == "оптион_гта_3") {
        оптион_гта_3_Click();
    } else if (control == "оптион_сан_андреас") {
        оптион_сан_андреас_Click();
    }
}

void форма_Привет::Unload() {
    // A settings file that cannot be written only costs the choice next time.
    if (const std::optional<std::string> folder = m_folders.settingsFolderToWrite()) {
        files::writeGameChoice(*folder, {checked("оптион_вайс_сити"), checked("оптион_гта_3")});
        if (m_offerSanAndreas) {
            files::writeSanAndreasChoice(*folder, checked("оптион_сан_андреас"));
        }
    }
}

void форма_Привет::кнопка_выбери_путь_к_карколсу_Click() {
    setText("txt_path_to_file_privet",
            BrowseForFolder("Укажи, где у тебя установлена GTA", foundGameFolder()));
}

// The first install found of the chosen game, offered only while the box holds
// no folder of the user's own: what they typed or saved is theirs.
std::string форма_Привет::foundGameFolder() {
    const std::string typed = trimSpaces(text("txt_path_to_file_privet"));
    if (!typed.empty() && typed != kNoGameFolder) {
        return {};
    }
    std::vector<std::string> installs;
    const std::optional<files::Game> game = ChosenGame();
    if (!game) {
        return {};
    }
    // Many libraries and prefixes take a while to look through.
    perform(Work::FindGames, [&] { installs = findGameInstalls(*game, m_places); });
    return installs.empty() ? std::string() : installs.front();
}

void форма_Привет::кнопка_выход_Click() {
    const BoxAnswer answer = desktop().showMessage(
        *this, {"Точно выходим?", "Закрываемся?", BoxIcon::Question, BoxButtons::YesNo});
    if (answer == BoxAnswer::Yes) {
        close();
    }
}

void форма_Привет::кнопка_продолжить_Click() {
    const std::string typed = text("txt_path_to_file_privet");
    if (typed.empty() || typed == kNoGameFolder) {
        desktop().showMessage(*this, kNoFolderChosen);
        return;
    }
    if (!files::isUsablePath(typed)) {
        desktop().showMessage(*this, kUnusablePath);
        return;
    }
    setText("txt_path_to_file_privet", trimSpaces(typed));
    path_to_game = text("txt_path_to_file_privet");
    // The folder as the system spells it, to which the game's names are joined.
    const std::string gameFolder = platform::joinedFromSystem(path_to_game);

    // The paint shop loads from the options as they stand, before it gets its paths.
    auto shop = std::make_unique<форма_покраски>(desktop(), m_folders.dataFolder(), m_vehicles);
    files::GameChoice options{checked("оптион_вайс_сити"), checked("оптион_гта_3")};
    options.sanAndreas = checked("оптион_сан_андреас");
    if (shop->Load(options) == форма_покраски::LoadOutcome::ProgramEnded) {
        return;
    }
    // The paint shop works on the file the game will read, decided once here.
    GameFile gameFile;
    perform(Work::CheckGameFolder, [&] { gameFile = gameFileOf(gameFolder); });
    // San Andreas' vehicles come from its folder, so its list is read here.
    if (shop->useGameFile(gameFile, gameFolder) == форма_покраски::LoadOutcome::ProgramEnded) {
        return;
    }
    форма_покраски& opened = *shop;
    desktop().openWindow(std::move(shop));

    if (checked("оптион_вайс_сити")) {
        saveGameFolder(files::Game::ViceCity);
    }
    if (checked("оптион_гта_3")) {
        saveGameFolder(files::Game::Gta3);
    }
    if (checked("оптион_сан_андреас")) {
        saveGameFolder(files::Game::SanAndreas);
    }
    close();
    opened.TellTheGameFile();
}

GameFile форма_Привет::gameFileOf(const std::string& folder) const {
    // With no option pressed the paint shop has always taken Vice City's ways.
    return findGameFile(folder, ChosenGame().value_or(files::Game::ViceCity), m_places);
}

std::optional<files::Game> форма_Привет::ChosenGame() const {
    if (checked("оптион_сан_андреас")) {
        return files::Game::SanAndreas;
    }
    if (checked("оптион_вайс_сити")) {
        return files::Game::ViceCity;
    }
    if (checked("оптион_гта_3")) {
        return files::Game::Gta3;
    }
    return std::nullopt;
}

void форма_Привет::оптион_вайс_сити_Click() {
    LoadGamePath(gameFolderFileToRead(files::Game::ViceCity));
}

std::string форма_Привет::gameFolderFileToRead(files::Game game) const {
    return files::gameFolderFile(m_folders.settingsFolderToRead(files::gameFolderFileName(game)),
                                 game);
}

// A settings file that cannot be written only costs the folder next time.
void форма_Привет::saveGameFolder(files::Game game) const {
    if (const std::optional<std::string> folder = m_folders.settingsFolderToWrite()) {
        files::writeGameFolder(files::gameFolderFile(*folder, game), path_to_game);
    }
}

void форма_Привет::LoadGamePath(const std::string& gameFolderFile) {
    std::optional<std::string> folder = files::readGameFolder(gameFolderFile);
    if (folder && !files::isUsablePath(*folder)) {
        desktop().showMessage(
            *this,
            unusableSavedPath(
                std::string_view(gameFolderFile).substr(gameFolderFile.find_last_of('\\') + 1)));
        folder.reset();
    }
    setText("txt_path_to_file_privet", folder.value_or(std::string(kNoGameFolder)));
}

void форма_Привет::оптион_гта_3_Click() {
    LoadGamePath(gameFolderFileToRead(files::Game::Gta3));
}

void форма_Привет::оптион_сан_андреас_Click() {
    LoadGamePath(gameFolderFileToRead(files::Game::SanAndreas));
}

// The folder as Continue takes it. The original is looked for before the
// question: asking about a way back that is not there would only annoy.
void форма_Привет::кнопка_вернуть_как_было_Click() {
    const std::string typed = text("txt_path_to_file_privet");
    if (typed.empty() || typed == kNoGameFolder) {
        desktop().showMessage(*this, kNoFolderChosen);
        return;
    }
    if (!files::isUsablePath(typed)) {
        desktop().showMessage(*this, kUnusablePath);
        return;
    }
    // The way back is in the folder of the file the game reads, where the
    // repaint kept the original.
    const std::string gameFolder = platform::joinedFromSystem(trimSpaces(typed));
    std::string folder;
    perform(Work::CheckGameFolder, [&] { folder = gameFileOf(gameFolder).folder; });
    core::OriginalFile original;
    // The original is read whole to be checked against its record.
    perform(Work::FindOriginal, [&] { original = core::findOriginal(folder); });
    if (const std::optional<Message> refused = wayBackRefused(original)) {
        desktop().showMessage(*this, *refused);
        return;
    }
    if (desktop().showMessage(*this, restoreAsk(original.keptAt)) != BoxAnswer::Yes) {
        return;
    }
    core::RestoreResult restored = core::RestoreResult::Failure;
    perform(Work::WayBack, [&] { restored = core::restoreOriginal(folder); });
    desktop().showMessage(*this, wayBackResult(restored, original, folder));
}

std::optional<Message> wayBackRefused(const core::OriginalFile& original) {
    switch (original.trust) {
        case core::OriginalTrust::None:
            return kNoOriginal;
        case core::OriginalTrust::NotTrusted:
            return originalNotTrusted(original.name);
        case core::OriginalTrust::Gone:
            return originalGone(original.name, original.keptAt);
        case core::OriginalTrust::Unreadable:
            return kSomethingWrong;
        case core::OriginalTrust::Trusted:
            break;
    }
    return std::nullopt;
}

Message wayBackResult(core::RestoreResult result, const core::OriginalFile& original,
                      const std::string& folder) {
    switch (result) {
        case core::RestoreResult::Restored:
            return kRestored;
        // Changed since it was looked at: never put back.
        case core::RestoreResult::NotTrusted:
            return originalNotTrusted(original.name);
        case core::RestoreResult::Busy:
            return kAnotherRepaint;
        case core::RestoreResult::LockInTheWay:
            return lockInTheWay(folder);
        case core::RestoreResult::TempInTheWay:
            return tempInTheWay(folder);
        case core::RestoreResult::NoOriginal:
        case core::RestoreResult::Failure:
            break;
    }
    return kSomethingWrong;
}

}  // namespace wizard
