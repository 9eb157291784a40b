/*
 * Builds the first window of the wizard and runs it until the paint shop takes over. The text
 * field, not a member, carries the path: picking a game or a folder fills it, and the continue
 * button checks it, trims it and passes it on. Two small stores outlast the window, the choice of
 * game, written on closing, and a folder for each game, written on continuing. The constructor
 * sets defaults and connects the buttons, then Load() must put the stored choice over those
 * defaults.
 */
#include "welcome_window.h"

#include "layout.h"
#include "paint_shop_window.h"
#include "program_folder.h"
#include "settings_files.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

const QString kParagraph1 =
    u"С помощью этого мастера ты сможешь раскрасить в нужные цвета любые транспортные средства "
    u"игр Grand Theft Auto 3 и Grand Theft Auto: Vice City!"_s;
const QString kParagraph2 =
    u"Чтобы продолжить, выбери путь к каталогу с игрой, нажав кнопку с тремя точками или введя "
    u"его вручную в поле, которое находится рядом с кнопкой, затем выбери, нажав "
    u"соответствующий переключатель, из какой GTA (3 или Vice City) транспорт будешь красить. "
    u"Ну а если заниматься покраской расхотелось, жми \"Выйти\"."_s;
const QString kParagraph3 =
    u"P. S. Ничего страшного, если при вводе пути ты напечатаешь лишние пробелы слева или справа "
    u"(но не в самом пути) от пути - мастер их автоматически отбросит. Но если путь всё же "
    u"окажется некорректен, мастер ругнётся и закроется, когда будешь применять расраску! Или "
    u"если ты выберешь, например, \"Красим транспорт в GTA 3\", а путь укажешь к Vice City, то "
    u"ничего путного не получишь! Только глюки могут полезть. :("_s;

QLabel* makeParagraph(QWidget* parent, const char16_t* name, const QString& text, int top,
                      int width, int height) {
    auto* label = place(new QLabel(text, parent), name, 0, top, width, height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    // Each box must hold its whole paragraph, whatever the desktop's font: step
    // the size down until it does.
    QFont font = label->font();
    // The box is as wide as the label but far taller than the text could need, so wrapping follows
    // the real width and the measured height can be compared with the label's.
    const QRect box(0, 0, label->width(), 100000);
    // Steps of half a point, none taken from 6 points or below: a 9 point font tries 8.5, then 8,
    // and at 6 stays even if the text is still too tall. A font sized in pixels reports -1 here
    // and is left as it is.
    while (font.pointSizeF() > 6 &&
           QFontMetrics(font).boundingRect(box, Qt::TextWordWrap, text).height() >
               label->height()) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    label->setFont(font);
    return label;
}

// Only the space character: tabs and other blanks belong to the path.
QString trimSpaces(const QString& text) {
    // The kept text is the half-open range from first to last. For "  C:\GTA 3 " of 11 characters,
    // first stops at 2 and last at 10, so 8 characters remain and the inner space survives.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') {
        ++first;
    }
    // The bound is first, not zero: in a text of spaces only, first has already reached last, this
    // loop does not run, and the result is empty rather than a negative length.
    while (last > first && text[last - 1] == u' ') {
        --last;
    }
    return text.sliced(first, last - first);
}

}  // namespace

форма_Привет::форма_Привет(Desktop& desktop, QString programFolder, QWidget* parent)
    : QWidget(parent), m_desktop(desktop), m_programFolder(std::move(programFolder)) {
    setObjectName(u"форма_Привет"_s);
    // Closing destroys the window, so it must be created with new. Qt defers that deletion to the
    // event loop, which lets a handler that calls close() return normally.
    setAttribute(Qt::WA_DeleteOnClose);
    setUpFixedWindow(this, u"Добро пожаловать в мастер покраски транспорта"_s, 7275, 5370);

    картинка_лого = makeBanner(this, u"картинка_лого");

    Label2 = place(new QLabel(u"Привет!"_s, this), u"Label2", 3000, 1080, 1050, 270);
    Label2->setAlignment(Qt::AlignCenter);
    QFont greeting(u"Courier New"_s, 12, QFont::Bold);
    greeting.setStyleHint(QFont::TypeWriter);
    Label2->setFont(greeting);

    Label1 = makeParagraph(this, u"Label1", kParagraph1, 1320, 7275, 435);
    Label3 = makeParagraph(this, u"Label3", kParagraph2, 1800, 7215, 855);
    Label4 = makeParagraph(this, u"Label4", kParagraph3, 2760, 7215, 975);

    txt_path_to_file_privet = place(new QLineEdit(QString::fromUtf16(kNoGameFolder), this),
                                    u"txt_path_to_file_privet", 120, 3840, 6495, 375);
    txt_path_to_file_privet->setToolTip(u"Тут можно разглядеть путь к папке с игрушкой"_s);
    // Lifts the default limit of QLineEdit, 32767 characters, beyond which a path would be cut
    // short.
    txt_path_to_file_privet->setMaxLength(std::numeric_limits<int>::max());

    кнопка_выбери_путь_к_карколсу =
        place(makeButton(this, u"..."_s, u"Нажав эту кнопку, сможешь выбрать путь к игре"_s),
              u"кнопка_выбери_путь_к_карколсу", 6720, 3840, 375, 375);

    оптион_вайс_сити = place(
        makeButton(this, u"Красим трансопрот в GTA: Vice City"_s,
                   u"Если выберешь этот переключатель, будем красить транспорт в GTA: Vice City"_s),
        u"оптион_вайс_сити", 120, 4320, 3495, 375);
    оптион_гта_3 =
        place(makeButton(this, u"Красим транспорт в GTA 3"_s,
                         u"Если выберешь этот переключатель, будем красить транспорт в GTA 3"_s),
              u"оптион_гта_3", 3600, 4320, 3495, 375);
    // A button group is exclusive by default, which makes two checkable push buttons act like
    // radio buttons: checking one releases the other.
    m_games = new QButtonGroup(this);
    for (QPushButton* option : {оптион_вайс_сити, оптион_гта_3}) {
        option->setCheckable(true);
        m_games->addButton(option);
    }
    // Checking from code does not emit clicked, so no folder is read here; Load() calls the
    // handlers itself.
    оптион_вайс_сити->setChecked(true);

    Line1 = makeLine(this, u"Line1", 0, 7320, 4800, LineColour::InactiveTitleBar);
    Line2 = makeLine(this, u"Line2", 0, 7320, 4810, LineColour::WindowBackground);

    кнопка_выход =
        place(makeButton(this, u"Выйти"_s, u"Пока!"_s), u"кнопка_выход", 4080, 4920, 1455, 375);
    кнопка_продолжить = place(makeButton(this, u"Продолжить >"_s, u"Дальше"_s),
                              u"кнопка_продолжить", 5520, 4920, 1455, 375);

    // Each call places its second widget right after its first, so the pairs must chain in this
    // order: the second of one is the first of the next.
    setTabOrder(кнопка_продолжить, кнопка_выход);
    setTabOrder(кнопка_выход, txt_path_to_file_privet);
    setTabOrder(txt_path_to_file_privet, кнопка_выбери_путь_к_карколсу);
    setTabOrder(кнопка_выбери_путь_к_карколсу, оптион_вайс_сити);
    setTabOrder(оптион_вайс_сити, оптион_гта_3);
    кнопка_продолжить->setFocus();
    fitCaptionsToBoxes(this);

    connect(кнопка_выбери_путь_к_карколсу, &QPushButton::clicked, this,
            &форма_Привет::кнопка_выбери_путь_к_карколсу_Click);
    connect(кнопка_выход, &QPushButton::clicked, this, &форма_Привет::кнопка_выход_Click);
    connect(кнопка_продолжить, &QPushButton::clicked, this, &форма_Привет::кнопка_продолжить_Click);
    connectOption(оптион_вайс_сити, &форма_Привет::оптион_вайс_сити_Click);
    connectOption(оптион_гта_3, &форма_Привет::оптион_гта_3_Click);
}

void форма_Привет::connectOption(QPushButton* option, void (форма_Привет::*handler)()) {
    // Remember the state at the press: by the click, the group has already
    // pressed the option.
    auto wasSelected = std::make_shared<bool>(false);
    // Both lambdas share the flag through the pointer, since it has to outlive this function.
    // Pressing the unselected option stores false and the click runs the handler; pressing the
    // selected one stores true and the click is dropped, so a path typed by hand is not
    // overwritten by the stored one.
    connect(option, &QPushButton::pressed, this,
            [option, wasSelected] { *wasSelected = option->isChecked(); });
    connect(option, &QPushButton::clicked, this, [this, handler, wasSelected](bool checked) {
        if (checked && !*wasSelected) {
            (this->*handler)();
        }
    });
}

QString форма_Привет::BrowseForFolder(WId hwndOwner, const QString& sPrompt) {
    // A cancelled picker gives no value and leaves path_to_game alone. Besides this, only the
    // continue button changes it; LoadGamePath() fills just the field.
    if (const std::optional<QString> folder = m_desktop.pickFolder(hwndOwner, sPrompt)) {
        path_to_game = *folder;
    }
    return path_to_game;
}

void форма_Привет::Load() {
    // The options as the constructor left them go in along with the stored lines, and the result
    // is then applied to the buttons.
    const files::GameChoice choice =
        files::restoreGameChoice(files::readGameChoiceLines(m_programFolder),
                                 {оптион_вайс_сити->isChecked(), оптион_гта_3->isChecked()});
    setOptionStates(m_games, оптион_вайс_сити, choice.viceCity, оптион_гта_3, choice.gta3);
    // The states are read back from the buttons, and the handler is called directly to bring in
    // that game's folder. With neither option checked, the field keeps the text from the
    // constructor.
    if (оптион_вайс_сити->isChecked()) {
        оптион_вайс_сити_Click();
    }
    if (оптион_гта_3->isChecked()) {
        оптион_гта_3_Click();
    }
}

void форма_Привет::showCentred() {
    centreOnScreen(this);
    show();
    кнопка_продолжить->setFocus();
}

// Every way of closing comes through here, the title bar as well as both buttons that call
// close(), so this is the one place that saves the choice of game.
void форма_Привет::closeEvent(QCloseEvent* event) {
    Unload();
    event->accept();
}

void форма_Привет::Unload() {
    // A settings file that cannot be written only costs the choice next time.
    files::writeGameChoice(m_programFolder,
                           {оптион_вайс_сити->isChecked(), оптион_гта_3->isChecked()});
}

void форма_Привет::кнопка_выбери_путь_к_карколсу_Click() {
    BrowseForFolder(winId(), u"Укажи, где у тебя установлена GTA"_s);
    txt_path_to_file_privet->setText(path_to_game);
}

void форма_Привет::кнопка_выход_Click() {
    const BoxAnswer answer = m_desktop.showMessage(
        this, {u"Точно выходим?"_s, u"Закрываемся?"_s, BoxIcon::Question, BoxButtons::YesNo});
    if (answer == BoxAnswer::Yes) {
        close();
    }
}

void форма_Привет::кнопка_продолжить_Click() {
    const QString typed = txt_path_to_file_privet->text();
    // LoadGamePath() puts the kNoGameFolder text in the field when a game has no stored folder, so
    // that text counts as no answer, just like an empty field. The window stays open for another
    // try.
    if (typed.isEmpty() || typed == QStringView(kNoGameFolder)) {
        m_desktop.showMessage(this, {u"А кто будет путь к папке с игрой выбирать?"_s,
                                     u"Алё, гараж!"_s, BoxIcon::Question, BoxButtons::Ok});
        return;
    }
    txt_path_to_file_privet->setText(trimSpaces(typed));
    path_to_game = txt_path_to_file_privet->text();

    // The paint shop loads from the options as they stand, before it gets its paths.
    auto* shop = new форма_покраски(m_desktop, m_programFolder);
    // On ProgramEnded the shop has not been shown and is deleted here, before any folder is
    // written or this window closed.
    if (shop->Load({оптион_вайс_сити->isChecked(), оптион_гта_3->isChecked()}) ==
        форма_покраски::LoadOutcome::ProgramEnded) {
        delete shop;
        return;
    }
    // With "C:\GTA 3" in the field, the first path becomes "C:\GTA 3\data\carcols.dat" and the
    // second stays the folder itself.
    shop->setPaths(txt_path_to_file_privet->text() + u"\\data\\carcols.dat"_s, path_to_game);
    shop->showCentred();

    // The folder is filed under the checked game, in the same file that the option's handler
    // reads, so each game remembers its own path.
    if (оптион_вайс_сити->isChecked()) {
        files::writeGameFolder(files::gameFolderFile(m_programFolder, files::Game::ViceCity),
                               path_to_game);
    }
    if (оптион_гта_3->isChecked()) {
        files::writeGameFolder(files::gameFolderFile(m_programFolder, files::Game::Gta3),
                               path_to_game);
    }
    // Comes last, with the shop already on screen: by default Qt quits the program when its last
    // visible window closes.
    close();
}

void форма_Привет::оптион_вайс_сити_Click() {
    LoadGamePath(files::gameFolderFile(m_programFolder, files::Game::ViceCity));
}

void форма_Привет::LoadGamePath(const QString& gameFolderFile) {
    // Replaces whatever the field held, including a path typed but not yet continued with.
    txt_path_to_file_privet->setText(
        files::readGameFolder(gameFolderFile).value_or(QString::fromUtf16(kNoGameFolder)));
}

void форма_Привет::оптион_гта_3_Click() {
    LoadGamePath(files::gameFolderFile(m_programFolder, files::Game::Gta3));
}

}  // namespace ui
