#include "welcome_window.h"

#include "paint_shop_window.h"
#include "program_folder.h"
#include "settings_files.h"

#include <memory>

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
constexpr ControlSpec kControls[] = {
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
};
// clang-format on

// Only the space character: tabs and other blanks belong to the path.
std::string trimSpaces(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

const WindowSpec kWelcomeWindow{
    .name = "форма_Привет",
    .title = "Добро пожаловать в мастер покраски транспорта",
    .width = 7275,
    .height = 5370,
    .controls = kControls,
    .focus = "кнопка_продолжить",
};

форма_Привет::форма_Привет(Desktop& desktop, std::string programFolder)
    : Window(desktop, kWelcomeWindow), m_programFolder(std::move(programFolder)) {}

std::string форма_Привет::BrowseForFolder(const std::string& sPrompt) {
    if (std::optional<std::string> folder = desktop().pickFolder(*this, sPrompt)) {
        path_to_game = std::move(*folder);
    }
    return path_to_game;
}

void форма_Привет::Load() {
    const files::GameChoice choice =
        files::restoreGameChoice(files::readGameChoiceLines(m_programFolder),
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
}

void форма_Привет::onClick(std::string_view control) {
    if (control == "кнопка_выбери_путь_к_карколсу") {
        кнопка_выбери_путь_к_карколсу_Click();
    } else if (control == "кнопка_выход") {
        кнопка_выход_Click();
    } else if (control == "кнопка_продолжить") {
        кнопка_продолжить_Click();
    } else if (control == "оптион_вайс_сити") {
        оптион_вайс_сити_Click();
    } else if (control == "оптион_гта_3") {
        оптион_гта_3_Click();
    }
}

void форма_Привет::Unload() {
    // A settings file that cannot be written only costs the choice next time.
    files::writeGameChoice(m_programFolder, {checked("оптион_вайс_сити"), checked("оптион_гта_3")});
}

void форма_Привет::кнопка_выбери_путь_к_карколсу_Click() {
    setText("txt_path_to_file_privet", BrowseForFolder("Укажи, где у тебя установлена GTA"));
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
        desktop().showMessage(*this, {"А кто будет путь к папке с игрой выбирать?", "Алё, гараж!",
                                      BoxIcon::Question, BoxButtons::Ok});
        return;
    }
    setText("txt_path_to_file_privet", trimSpaces(typed));
    path_to_game = text("txt_path_to_file_privet");

    // The paint shop loads from the options as they stand, before it gets its paths.
    auto shop = std::make_unique<форма_покраски>(desktop(), m_programFolder);
    if (shop->Load({checked("оптион_вайс_сити"), checked("оптион_гта_3")}) ==
        форма_покраски::LoadOutcome::ProgramEnded) {
        return;
    }
    shop->setPaths(text("txt_path_to_file_privet") + "\\data\\carcols.dat", path_to_game);
    desktop().openWindow(std::move(shop));

    if (checked("оптион_вайс_сити")) {
        files::writeGameFolder(files::gameFolderFile(m_programFolder, files::Game::ViceCity),
                               path_to_game);
    }
    if (checked("оптион_гта_3")) {
        files::writeGameFolder(files::gameFolderFile(m_programFolder, files::Game::Gta3),
                               path_to_game);
    }
    close();
}

void форма_Привет::оптион_вайс_сити_Click() {
    LoadGamePath(files::gameFolderFile(m_programFolder, files::Game::ViceCity));
}

void форма_Привет::LoadGamePath(const std::string& gameFolderFile) {
    setText("txt_path_to_file_privet",
            files::readGameFolder(gameFolderFile).value_or(std::string(kNoGameFolder)));
}

void форма_Привет::оптион_гта_3_Click() {
    LoadGamePath(files::gameFolderFile(m_programFolder, files::Game::Gta3));
}

}  // namespace wizard
