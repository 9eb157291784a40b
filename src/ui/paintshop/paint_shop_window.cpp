/*
 * Runs the window in which a vehicle is repainted. Load fills the vehicle and colour lists, and
 * setPaths must deliver the two paths before the paint job is applied. Each pick is turned into a
 * token and kept in a hidden line edit; AddVariant gathers these into a core::PaintJob, lets core
 * extend it and stores the result back. Applying validates, adds the variant on screen and hands
 * the finished line to core::RewriteColourFile. Both colour slots share their code through the
 * active_ pointers, which ColourPicked sets before anything reads them.
 */
#include "paint_shop_window.h"

#include "colour_file_rewriter.h"
#include "layout.h"
#include "paint_job.h"
#include "vehicle_list.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <limits>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

// A new list has no entries and so an empty current text, which is how an open choice looks to
// ValidateVariant.
QComboBox* makeList(QWidget* parent, const char16_t* name, const QString& tooltip, int left,
                    int top, int width, int height, bool enabled) {
    auto* list = place(new QComboBox(parent), name, left, top, width, height);
    list->setToolTip(tooltip);
    list->setEditable(false);
    list->setEnabled(enabled);
    // A drop-down below its box with eight rows, as desktop lists open, rather
    // than a menu over the whole screen.
    list->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    list->setMaxVisibleItems(8);
    return list;
}

QLabel* makeLabel(QWidget* parent, const char16_t* name, const QString& text, Qt::Alignment align,
                  int left, int top, int width, int height) {
    auto* label = place(new QLabel(text, parent), name, left, top, width, height);
    label->setAlignment(align | Qt::AlignTop);
    return label;
}

// Left and top count from the corner of the store frame, not of the window, and hiding that frame
// hides the box with it.
QLineEdit* makeStoreBox(QFrame* store, const char16_t* name, int left, int top, int width,
                        int height) {
    auto* box = place(new QLineEdit(store), name, left, top, width, height);
    box->setFocusPolicy(Qt::NoFocus);
    // The paint-job line grows with every variant; a line edit would cut it short.
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

const Message kNoColour{u"Не выбран один из цветов!"_s, u"А цвет кто будет выбирать?"_s,
                        BoxIcon::Warning, BoxButtons::Ok};
const Message kNoShade{u"Не выбран один из оттенков!"_s, u"А оттенок кто будет выбирать?"_s,
                       BoxIcon::Warning, BoxButtons::Ok};

}  // namespace

// Builds the controls only: the lists stay empty until Load and the path boxes until setPaths.
форма_покраски::форма_покраски(Desktop& desktop, QString programFolder, QWidget* parent)
    : QWidget(parent), m_desktop(desktop), m_programFolder(std::move(programFolder)) {
    setObjectName(u"форма_покраски"_s);
    // close() then also deletes the window, so it has to be created with new, and its pointer must
    // not be used once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setUpFixedWindow(this, u"Цех покраски"_s, 7230, 4875);

    // The banner's 7260 twips make 484 pixels against 482 for the window's 7230, so it covers the
    // full width.
    картинка_лого_покраска = makeBanner(this, u"картинка_лого_покраска");
    Combo1 = makeList(this, u"Combo1",
                      u"Тут показывается транспортное средство, выбранное для покраски"_s, 3840,
                      1080, 1455, 315, true);
    Label1 = makeLabel(this, u"Label1", u"Выбери транспортное средство для покраски"_s,
                       Qt::AlignLeft, 120, 1200, 3510, 195);
    Label2 =
        makeLabel(this, u"Label2", u"Цвет 1 (главный)"_s, Qt::AlignHCenter, 810, 1560, 1290, 195);
    Label3 = makeLabel(this, u"Label3", u"Цвет 2 (второстепенный)"_s, Qt::AlignHCenter, 4695, 1560,
                       1920, 195);
    комбо_цвет1 = makeList(this, u"комбо_цвет1", u"Первый цвет раскраски видно тут"_s, 120, 1920,
                           3015, 315, false);
    комбо_цвет2 = makeList(this, u"комбо_цвет2", u"Второй цвет раскраски видно тут"_s, 4080, 1920,
                           3015, 315, false);
    комбо_оттенки1 =
        makeList(this, u"комбо_оттенки1", u"Оттенки первого цвета отображаются здесь"_s, 120, 2400,
                 3015, 315, false);
    комбо_оттенки2 =
        makeList(this, u"комбо_оттенки2", u"Оттенки второго цвета отображаются здесь"_s, 4080, 2400,
                 3015, 315, false);
    Label4 = makeLabel(this, u"Label4", u"Варианты раскрасок выбранного транспортного средства"_s,
                       Qt::AlignLeft, 120, 2880, 6975, 255);

    // m_summary already holds its initial text here, since member initialisers run before the
    // constructor's body.
    метка_что_выходит =
        place(new QPlainTextEdit(m_summary, this), u"метка_что_выходит", 120, 3360, 6975, 615);
    метка_что_выходит->setToolTip(
        u"Если хочешь узнать, какие варианты раскрасок ты смастерил, - смотри сюда"_s);
    метка_что_выходит->setReadOnly(true);
    // Has to follow setReadOnly, which sets interaction flags of its own. With these the text can
    // be selected and copied from the keyboard as well.
    метка_что_выходит->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                               Qt::TextSelectableByKeyboard);
    метка_что_выходит->setFocusPolicy(Qt::StrongFocus);
    метка_что_выходит->setTabChangesFocus(true);
    метка_что_выходит->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // 4320 and 4330 twips come out as pixel rows 288 and 289, so the two lines touch and read as
    // one etched separator.
    Line1 = makeLine(this, u"Line1", 0, 7200, 4320, LineColour::InactiveTitleBar);
    Line2 = makeLine(this, u"Line2", 0, 7320, 4330, LineColour::WindowBackground);

    кнопка_отменить = place(makeButton(this, u"Выйти"_s, u"Выйти, не применяя раскраски"_s),
                            u"кнопка_отменить", 480, 4440, 1215, 375);
    кнопка_применить = place(makeButton(this, u"Применить раскраски"_s,
                                        u"Перекрасить выбранное транспортное средство"_s),
                             u"кнопка_применить", 1680, 4440, 1935, 375);
    кнопка_след_раскраска = place(makeButton(this, u"Создать следующий вариант раскраски >"_s,
                                             u"Создать следующую расраску"_s),
                                  u"кнопка_след_раскраска", 3600, 4440, 3495, 375);

    // The frame would start at pixel 464 and run over the window's right edge; being hidden, it
    // takes no part in what the user sees.
    рамка_невидимка = place(new QFrame(this), u"рамка_невидимка", 6960, 1080, 7215, 255);
    рамка_невидимка->setFrameShape(QFrame::NoFrame);
    рамка_невидимка->hide();
    txt_rezultat = makeStoreBox(рамка_невидимка, u"txt_rezultat", 120, 120, 6975, 285);
    txt_car = makeStoreBox(рамка_невидимка, u"txt_car", 120, 480, 855, 375);
    тхт_цвет1 = makeStoreBox(рамка_невидимка, u"тхт_цвет1", 1080, 480, 375, 375);
    тхт_цвет2 = makeStoreBox(рамка_невидимка, u"тхт_цвет2", 1560, 480, 375, 375);
    txt_path_to_file = makeStoreBox(рамка_невидимка, u"txt_path_to_file", 120, 960, 6975, 375);
    txt_path_to_GTA = makeStoreBox(рамка_невидимка, u"txt_path_to_GTA", 120, 1440, 6975, 375);

    // Each call puts its second widget right after its first, so the pairs must run in sequence,
    // each starting where the last one ended.
    setTabOrder(кнопка_отменить, кнопка_применить);
    setTabOrder(кнопка_применить, Combo1);
    setTabOrder(Combo1, кнопка_след_раскраска);
    setTabOrder(кнопка_след_раскраска, комбо_цвет1);
    setTabOrder(комбо_цвет1, комбо_цвет2);
    setTabOrder(комбо_цвет2, комбо_оттенки1);
    setTabOrder(комбо_оттенки1, комбо_оттенки2);
    setTabOrder(комбо_оттенки2, метка_что_выходит);
    кнопка_отменить->setFocus();
    // Must come after the last label and button: a caption added later would keep the window's
    // font even if it did not fit.
    fitCaptionsToBoxes(this);

    // A list's Click is a pick by the user, with the mouse or the keyboard.
    connect(Combo1, &QComboBox::activated, this, &форма_покраски::Combo1_Click);
    connect(комбо_цвет1, &QComboBox::activated, this, &форма_покраски::комбо_цвет1_Click);
    connect(комбо_цвет2, &QComboBox::activated, this, &форма_покраски::комбо_цвет2_Click);
    connect(комбо_оттенки1, &QComboBox::activated, this, &форма_покраски::комбо_оттенки1_Click);
    connect(комбо_оттенки2, &QComboBox::activated, this, &форма_покраски::комбо_оттенки2_Click);
    connect(кнопка_отменить, &QPushButton::clicked, this, &форма_покраски::кнопка_отменить_Click);
    connect(кнопка_применить, &QPushButton::clicked, this, &форма_покраски::кнопка_применить_Click);
    connect(кнопка_след_раскраска, &QPushButton::clicked, this,
            &форма_покраски::кнопка_след_раскраска_Click);
}

// The paths are stored unchecked; a wrong one shows up only when the paint job is applied and
// RewriteColourFile reports PathFailure.
void форма_покраски::setPaths(const QString& colourFile, const QString& gameFolder) {
    txt_path_to_file->setText(colourFile);
    txt_path_to_GTA->setText(gameFolder);
}

void форма_покраски::showCentred() {
    // Moved before it is shown, so the window does not appear in one place and jump to another.
    centreOnScreen(this);
    show();
    кнопка_отменить->setFocus();
}

// Opens the colour lists on the first vehicle picked; nothing closes them again. Colours already
// chosen and variants already built stay as they are when another vehicle is picked.
void форма_покраски::Combo1_Click() {
    const QString name = Combo1->currentText();
    if (!name.isEmpty()) {
        комбо_цвет1->setEnabled(true);
        комбо_цвет2->setEnabled(true);
    }
    txt_car->setText(core::vehicleToken(name));
}

// Vice City goes first, and a missing list ends the work before the other game is tried. Loaded is
// also the answer when neither option is set or a list could not be read to its end.
форма_покраски::LoadOutcome форма_покраски::Load(const files::GameChoice& welcomeOptions) {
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

// False when the program has been ended; an unreadable list only stops loading.
bool форма_покраски::LoadCarlist(files::Game game) {
    // Names go into the list while the file is being read, so those delivered before a failure
    // remain there.
    const files::VehicleListResult read = files::readVehicleList(
        m_programFolder, game, [this](const QString& name) { addItemUnselected(Combo1, name); });
    if (read == files::VehicleListResult::Missing) {
        m_desktop.showMessage(
            this,
            {u"Не найден необходимый для работы мастера файл carlist_GTA_three.cfg (или "
             u"carlist_VC.cfg), который должен находиться в каталоге программы и содержать в себе "
             u"список всего транспорта Vice City. Поэтому, чтобы мастер заработал, тебе придётся "
             u"создать такой файл или переустановить прогу, а сейчас мастер аварийно "
             u"закрывается!"_s,
             u"А carlist'a-то и нету!"_s, BoxIcon::Error, BoxButtons::Ok});
        // The real desktop never returns from this call. A test's desktop does, and the false
        // below then travels up through Load as ProgramEnded.
        m_desktop.endProgramNow();
        return false;
    }
    // No message here: the window goes on with the colour lists unfilled, and since those are
    // needed for a variant, none can be added.
    if (read == files::VehicleListResult::Failed) {
        return true;
    }
    // FillColourList takes no argument and fills whichever list this pointer names, so it is set
    // before each call.
    active_colour_list = комбо_цвет1;
    FillColourList();
    active_colour_list = комбо_цвет2;
    FillColourList();
    variant_number = 1;
    return true;
}

void форма_покраски::кнопка_отменить_Click() {
    ConfirmCloseShop();
}

// Guards the exit button only. The title bar's close box and the close() calls after applying do
// not pass through here, so they ask nothing.
void форма_покраски::ConfirmCloseShop() {
    const BoxAnswer answer = m_desktop.showMessage(
        this, {u"Закрываем цех?"_s, u"Выходим?"_s, BoxIcon::Question, BoxButtons::YesNo});
    if (answer == BoxAnswer::Yes) {
        close();
    }
}

// Appends without clearing, and leaves the list with no colour selected until the user picks one.
void форма_покраски::FillColourList() {
    addItemsUnselected(active_colour_list, core::colour_catalogue::entryTexts());
}

// The variant on screen is added first, so one variant can be applied without pressing the "next"
// button at all. Success and a wrong path both close the window; after any other failure it stays
// open with its variants kept.
void форма_покраски::кнопка_применить_Click() {
    if (!ValidateVariant()) {
        return;
    }
    // Must precede the rewrite, which reads the line and the vehicle that AddVariant has just
    // stored.
    AddVariant();
    switch (core::RewriteColourFile(txt_path_to_file->text(), txt_path_to_GTA->text(),
                                    paint_job_vehicle, txt_rezultat->text())) {
        case core::RewriteResult::Success:
            m_desktop.showMessage(this,
                                  {u"Транспортное средство успешно перекрашено! Запускай "
                                   u"игру и смотри, что получилось! :)"_s,
                                   u"Покраска завершена!"_s, BoxIcon::Information, BoxButtons::Ok});
            close();
            break;
        case core::RewriteResult::PathFailure:
            m_desktop.showMessage(this, {u"Путь к GTA был указан неправильно! Перезапусти мастер "
                                         u"и введи правильный путь!"_s,
                                         u"ПУТЬ НЕКОРРЕКТЕН!"_s, BoxIcon::Error, BoxButtons::Ok});
            close();
            break;
        case core::RewriteResult::OtherFailure:
            m_desktop.showMessage(this,
                                  {u"Приключилась какая-то ошибка! Перезапусти мастер и "
                                   u"повтори попытку!"_s,
                                   u"ЧТО-ТО ПРИКЛЮЧИЛОСЬ!"_s, BoxIcon::Error, BoxButtons::Ok});
            break;
    }
}

// The lists keep their picks afterwards, so the next variant starts from the colours of the last
// one.
void форма_покраски::кнопка_след_раскраска_Click() {
    if (!ValidateVariant()) {
        return;
    }
    AddVariant();
}

// Fills the token box that FillShadeList emptied when the shade group was chosen; the slot has no
// colour token in between.
void форма_покраски::комбо_оттенки1_Click() {
    тхт_цвет1->setText(core::colourToken(комбо_оттенки1->currentText()));
}

void форма_покраски::комбо_оттенки2_Click() {
    тхт_цвет2->setText(core::colourToken(комбо_оттенки2->currentText()));
}

void форма_покраски::комбо_цвет1_Click() {
    ColourPicked(комбо_цвет1, тхт_цвет1, комбо_оттенки1, &форма_покраски::FillShadeList1);
}

void форма_покраски::FillShadeList1(core::ShadeRange range) {
    FillShadeList(тхт_цвет1, комбо_оттенки1, range);
}

// Handles an entry that is a colour by itself. It works on the active_ pointers and so relies on
// ColourPicked having set all three; for any other entry it changes nothing.
void форма_покраски::ApplyBasicColour() {
    const auto index = core::colour_catalogue::basicColourOf(active_colour_list->currentText());
    if (!index) {
        return;
    }
    active_colour_box->setText(core::colourToken(*index));
    // Emptied and disabled, so that ValidateVariant passes on no shade left over from an earlier
    // group.
    active_shade_list->clear();
    active_shade_list->setEnabled(false);
}

void форма_покраски::комбо_цвет2_Click() {
    ColourPicked(комбо_цвет2, тхт_цвет2, комбо_оттенки2, &форма_покраски::FillShadeList2);
}

// An entry is looked up twice, as a basic colour and as a shade group. A basic colour sets the
// token at once; a group fills the shade list and leaves the token to the shade's own pick. If
// neither lookup matches, the slot keeps its earlier token and shades.
void форма_покраски::ColourPicked(QComboBox* colourList, QLineEdit* colourBox, QComboBox* shadeList,
                                  void (форма_покраски::*fillShadeList)(core::ShadeRange)) {
    active_colour_list = colourList;
    active_colour_box = colourBox;
    active_shade_list = shadeList;
    ApplyBasicColour();
    if (const auto range = core::colour_catalogue::shadeGroupOf(colourList->currentText())) {
        (this->*fillShadeList)(*range);
    }
}

void форма_покраски::FillShadeList2(core::ShadeRange range) {
    FillShadeList(тхт_цвет2, комбо_оттенки2, range);
}

void форма_покраски::FillShadeList(QLineEdit* colourBox, QComboBox* shadeList,
                                   core::ShadeRange range) {
    // The old token goes first: otherwise the slot would still carry the previous colour while the
    // new group waits for a shade.
    colourBox->clear();
    shadeList->setEnabled(true);
    // Clearing drops the old shades and sets the index to -1, which addItemsUnselected then keeps,
    // so the user has to pick a shade.
    shadeList->clear();
    addItemsUnselected(shadeList, core::colour_catalogue::shadeTexts(range));
}

// Collects what the lists show, and turns a warning into its message box and false. The vehicle is
// not passed on: the colour lists stay disabled until one is picked, so a chosen colour implies a
// vehicle.
bool форма_покраски::ValidateVariant() {
    core::VariantChoice choice;
    choice.colour1 = комбо_цвет1->currentText();
    choice.colour2 = комбо_цвет2->currentText();
    choice.shade1Enabled = комбо_оттенки1->isEnabled();
    choice.shade1 = комбо_оттенки1->currentText();
    choice.shade2Enabled = комбо_оттенки2->isEnabled();
    choice.shade2 = комбо_оттенки2->currentText();
    // The core:: is needed, as the plain name would find this method itself.
    switch (core::ValidateVariant(choice)) {
        case core::VariantWarning::NoColour:
            m_desktop.showMessage(this, kNoColour);
            return false;
        case core::VariantWarning::NoShade:
            m_desktop.showMessage(this, kNoShade);
            return false;
        case core::VariantWarning::None:
            break;
    }
    return true;
}

// Copies the window's state into a PaintJob, lets core::AddVariant change it and copies the line,
// summary, number and vehicle back. All four must return, or the next variant would build on stale
// values. Callers run ValidateVariant first; nothing is checked here.
void форма_покраски::AddVariant() {
    core::PaintJob job;
    job.vehicleToken = txt_car->text();
    job.colourToken1 = тхт_цвет1->text();
    job.colourToken2 = тхт_цвет2->text();
    job.line = txt_rezultat->text();
    job.summary = m_summary;
    job.variantNumber = variant_number;
    job.vehicle = paint_job_vehicle;

    // Only the colour names are filled in; a chosen shade reaches the job through the tokens
    // above.
    core::VariantChoice choice;
    choice.colour1 = комбо_цвет1->currentText();
    choice.colour2 = комбо_цвет2->currentText();
    core::AddVariant(job, choice, Combo1->currentText());

    txt_rezultat->setText(job.line);
    m_summary = job.summary;
    метка_что_выходит->setPlainText(m_summary);
    variant_number = job.variantNumber;
    paint_job_vehicle = job.vehicle;
}

}  // namespace ui
