/*
 * Runs the message boxes, the folder dialog and the colour chooser as real Qt dialogs, where a
 * scripted user looks at each one and leaves it. Such a call returns only when its dialog is gone,
 * so the user has to be set up beforehand, as a timer that fires inside the dialog's own event
 * loop. Each test starts the program on a QtDesktop, opens a dialog through a button or a direct
 * call, and then compares the answer. The tests also count the answers, because checks placed in a
 * callback prove nothing if it never ran.
 */
#include "expected_boxes.h"
#include "ui_test.h"

#include "paint_shop_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

using namespace test;

namespace {

// Waits in the event loop of the next modal dialog of type D, hands it to
// `answer` to look at and to close, and leaves any other dialog alone. Not a
// timeout: the timer only gives the dialog's own loop a turn.
template <typename D>
class DialogAnswerer {
  public:
    explicit DialogAnswerer(std::function<void(D*)> answer) : m_answer(std::move(answer)) {
        // With an interval of zero the timer fires whenever the event loop has nothing else to do,
        // so it is tried again until the dialog is there.
        m_timer.setInterval(0);
        // The timer is also the context object, so the connection ends with it. The lambda holds
        // `this`, so the answerer must stay where it was built. Its QTimer member already rules
        // out copying and moving.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            // A null here means no modal dialog yet or one of another type. One that is not yet
            // visible is left for a later turn, so that `answer` sees it as the user would.
            if (dialog == nullptr || !dialog->isVisible()) {
                return;
            }
            // Stopped before the answer runs: if the callback let events through, a running timer
            // could enter it a second time for the same dialog.
            m_timer.stop();
            ++m_answered;
            m_answer(dialog);
        });
        m_timer.start();
    }

    // Either 0 or 1, as the timer is not started again after the first answer.
    int answered() const { return m_answered; }

  private:
    std::function<void(D*)> m_answer;
    QTimer m_timer;
    int m_answered = 0;
};

// How the user leaves a box.
enum class Leave { Yes, No, Ok, Enter, Escape };

// `icon`, the buttons and `answer` are what Qt's box must show and what the call must return for
// `message` when it is left by `leave`.
struct BoxCase {
    const char* name;
    wizard::Message message;
    Leave leave;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    // NoButton where the box sets none: Qt then takes its only button for Escape.
    QMessageBox::StandardButton escapeButton;
    wizard::BoxAnswer answer;
    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
};

const QMessageBox::StandardButtons kYesNo = QMessageBox::Yes | QMessageBox::No;

// The two-button box is left in all four ways, since Enter and Escape must lead to different
// answers there: Enter takes the default Yes, Escape takes No. With a single button, Escape still
// has to come back as Ok.
const BoxCase kBoxCases[] = {
    {"QuestionYes", kQuitBox, Leave::Yes, QMessageBox::Question, kYesNo, QMessageBox::Yes,
     QMessageBox::No, wizard::BoxAnswer::Yes},
    {"QuestionNo", kQuitBox, Leave::No, QMessageBox::Question, kYesNo, QMessageBox::Yes,
     QMessageBox::No, wizard::BoxAnswer::No},
    {"QuestionEnterTakesYes", kQuitBox, Leave::Enter, QMessageBox::Question, kYesNo,
     QMessageBox::Yes, QMessageBox::No, wizard::BoxAnswer::Yes},
    {"QuestionEscapeTakesNo", kQuitBox, Leave::Escape, QMessageBox::Question, kYesNo,
     QMessageBox::Yes, QMessageBox::No, wizard::BoxAnswer::No},
    {"QuestionOk", kNoPathBox, Leave::Ok, QMessageBox::Question, QMessageBox::Ok, QMessageBox::Ok,
     QMessageBox::NoButton, wizard::BoxAnswer::Ok},
    {"WarningEnter", kNoColourBox, Leave::Enter, QMessageBox::Warning, QMessageBox::Ok,
     QMessageBox::Ok, QMessageBox::NoButton, wizard::BoxAnswer::Ok},
    {"ErrorEscape", kWrongPathBox, Leave::Escape, QMessageBox::Critical, QMessageBox::Ok,
     QMessageBox::Ok, QMessageBox::NoButton, wizard::BoxAnswer::Ok},
    {"InformationOk", kDoneBox, Leave::Ok, QMessageBox::Information, QMessageBox::Ok,
     QMessageBox::Ok, QMessageBox::NoButton, wizard::BoxAnswer::Ok},
};

// button() returns null for a button the box lacks, so Yes and No fit only the two-button cases
// and Ok only the others.
void leave(QMessageBox* box, Leave how) {
    switch (how) {
        case Leave::Yes:
            box->button(QMessageBox::Yes)->click();
            break;
        case Leave::No:
            box->button(QMessageBox::No)->click();
            break;
        case Leave::Ok:
            box->button(QMessageBox::Ok)->click();
            break;
        case Leave::Enter:
            // The key goes to the box and not to a button, so it is the box's default button that
            // answers.
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case Leave::Escape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
    }
}

class Boxes : public UiTest {
  protected:
    // The window and the direct calls in a test must share this one desktop, because it is the
    // desktop that knows which widget belongs to which window.
    ui::QtDesktop real;
};

class EachBox : public Boxes, public ::testing::WithParamInterface<BoxCase> {};

}  // namespace

TEST_P(EachBox, IsQtsBoxWithTheIconButtonsAndTextsOnTheWindowOnScreen) {
    const BoxCase& c = GetParam();
    ui::QtWindow* w = startProgram(real);
    ASSERT_NE(w, nullptr);
    // The lambda refers to `c` and `w`, which is fine because the box opens and closes within this
    // test body.
    DialogAnswerer<QMessageBox> user([&](QMessageBox* box) {
        EXPECT_EQ(box->icon(), c.icon);
        EXPECT_EQ(box->windowTitle(), QString::fromStdString(c.message.title));
        EXPECT_EQ(box->text(), QString::fromStdString(c.message.prompt));
        EXPECT_EQ(box->standardButtons(), c.buttons);
        // Compares button objects, because defaultButton() returns a pointer and not the enum
        // value.
        EXPECT_EQ(box->defaultButton(), box->button(c.defaultButton));
        // button(NoButton) is null, so for the one-button cases this checks that no escape button
        // was set explicitly.
        EXPECT_EQ(box->escapeButton(), box->button(c.escapeButton));
        EXPECT_EQ(box->parentWidget(), w);
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_TRUE(w->isVisible());
        leave(box, c.leave);
    });
    // Blocks until the user above has left the box, so the count on the next line is already
    // final.
    EXPECT_EQ(real.showMessage(w->window(), c.message), c.answer);
    EXPECT_EQ(user.answered(), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    w->close();
}

INSTANTIATE_TEST_SUITE_P(Boxes, EachBox, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Boxes, TheExitButtonsBoxDecidesWhetherTheWindowCloses) {
    ui::QtWindow* w = startProgram(real);
    ASSERT_NE(w, nullptr);
    auto* exit = control<QPushButton>(w, u"кнопка_выход"_s);
    {
        // The inner block ends this answerer before the next one is built, so that each box has
        // just one user and one count.
        DialogAnswerer<QMessageBox> user([](QMessageBox* box) { leave(box, Leave::No); });
        click(exit);
        EXPECT_EQ(user.answered(), 1);
    }
    settle();
    EXPECT_TRUE(w->isVisible());
    // The file is written when the program is left, so its absence shows that No stopped the whole
    // exit and not just the closing of the window.
    EXPECT_FALSE(test::exists(programFile("Version_of_GTA.ini")));
    {
        // Enter takes the default button, Yes, so the same press now closes the window and writes
        // the file.
        DialogAnswerer<QMessageBox> user([](QMessageBox* box) { leave(box, Leave::Enter); });
        click(exit);
        EXPECT_EQ(user.answered(), 1);
    }
    settle();
    EXPECT_EQ(topLevel(u"форма_Привет"_s), nullptr);
    EXPECT_EQ(readBytes(programFile("Version_of_GTA.ini")), "False\r\nFalse\r\n");
}

TEST_F(Boxes, ABoxOfAWindowNotYetOnScreenSitsOnTheOneThatIs) {
    ui::QtWindow* w = startProgram(real);
    ASSERT_NE(w, nullptr);
    // The paint shop while it loads: the wizard has it, the screen does not yet.
    wizard::форма_покраски loading(real, programFolder());
    // Confirms the starting point: the desktop has no widget for this window, so the box cannot
    // sit on its own window and has to take the visible one as its parent.
    EXPECT_EQ(real.widgetOf(loading), nullptr);
    DialogAnswerer<QMessageBox> user([&](QMessageBox* box) {
        EXPECT_EQ(box->parentWidget(), w);
        leave(box, Leave::Ok);
    });
    EXPECT_EQ(real.showMessage(loading, kNoColourBox), wizard::BoxAnswer::Ok);
    EXPECT_EQ(user.answered(), 1);
    w->close();
}

struct PickCase {
    const char* name;
    bool confirm;
    friend void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }
};

class ThePicker : public Boxes, public ::testing::WithParamInterface<PickCase> {};

TEST_P(ThePicker, IsQtsFolderDialogFromHomeTitledWithThePrompt) {
    TempFolder chosen;
    ui::QtWindow* w = startProgram(real);
    ASSERT_NE(w, nullptr);
    DialogAnswerer<QFileDialog> user([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), u"Укажи, где у тебя установлена GTA");
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontResolveSymlinks));
        // Canonical paths are compared so that a home folder reached through a symbolic link still
        // counts as the same one.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir::home().canonicalPath());
        EXPECT_EQ(dialog->parentWidget(), w);
        if (GetParam().confirm) {
            dialog->setDirectory(QString::fromStdString(chosen.text()));
            // QFileDialog makes its own accept() protected. Going through QDialog reaches the
            // public one, and being virtual it still runs the file dialog's version.
            static_cast<QDialog*>(dialog)->accept();
        } else {
            dialog->reject();
        }
    });
    // The click returns only after the dialog has been left, so the text box can be read straight
    // away.
    click(control<QPushButton>(w, u"кнопка_выбери_путь_к_карколсу"_s));
    EXPECT_EQ(user.answered(), 1);
    // A cancel before any pick leaves the box empty.
    EXPECT_EQ(w->window().text("txt_path_to_file_privet"), GetParam().confirm ? chosen.text() : "");
    w->close();
}

INSTANTIATE_TEST_SUITE_P(Answers, ThePicker,
                         ::testing::Values(PickCase{"Confirmed", true},
                                           PickCase{"Cancelled", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Boxes, ThePickerOpensInTheFolderOffered) {
    TempFolder offered;
    ui::QtWindow* w = startProgram(real);
    ASSERT_NE(w, nullptr);
    DialogAnswerer<QFileDialog> user([&](QFileDialog* dialog) {
        // Both sides are made canonical, since the temporary folder's path may itself run through
        // a symbolic link.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(),
                  QDir(QString::fromStdString(offered.text())).canonicalPath());
        static_cast<QDialog*>(dialog)->accept();
    });
    // Confirmed at once, the offer is the answer.
    EXPECT_EQ(real.pickFolder(w->window(), "Укажи, где у тебя установлена GTA", offered.text()),
              offered.text());
    EXPECT_EQ(user.answered(), 1);
    w->close();
}

// The colour chooser on screen, found as the player sees it: no modal widget
// of Qt's (see QtDesktop::chooseColour), but a window of its own.
QColorDialog* colourChooser() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Visibility is checked too, because a chooser that is closed but not yet deleted could
        // still be among the top-level widgets.
        if (auto* dialog = qobject_cast<QColorDialog*>(window); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

struct ColourCase {
    const char* name;
    bool confirm;
    friend void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }
};

// DialogAnswerer cannot serve here, as it looks only at the active modal widget, so the test
// brings its own two timers: `user` examines the chooser once and then starts `leaving`, which
// closes it.
class TheColourChooser : public Boxes, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(TheColourChooser, IsQtsOwnDialogOnTheSlotsColourWithTheColoursAtHand) {
    ui::QtWindow* w = startProgram(real);
    ASSERT_NE(w, nullptr);
    // Custom colours are static in QColorDialog and so outlive any one dialog. The value is kept
    // here to compare with once the chooser is gone.
    const QColor before = QColorDialog::customColor(0);
    const std::vector<core::Rgb> atHand = {{10, 20, 30}, {40, 50, 60}};
    // Until the keys typed as it came up have gone on, it takes no close,
    // as no window does while the program holds them: left as soon as it does.
    QTimer leaving;
    leaving.setInterval(10);
    // Repeats every 10 ms until the chooser has disappeared, because an early accept or Escape may
    // be refused. It then stops itself.
    QObject::connect(&leaving, &QTimer::timeout, &leaving, [&] {
        QColorDialog* dialog = colourChooser();
        if (dialog == nullptr) {
            leaving.stop();
        } else if (GetParam().confirm) {
            dialog->accept();
        } else {
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    int answered = 0;
    QTimer user;
    user.setInterval(0);
    QObject::connect(&user, &QTimer::timeout, &user, [&] {
        QColorDialog* dialog = colourChooser();
        if (dialog == nullptr) {
            return;
        }
        // Stopped before the checks, since the mouse click and the close below may let events
        // through and would otherwise bring this callback round again.
        user.stop();
        ++answered;
        EXPECT_EQ(dialog->currentColor(), QColor(200, 100, 50));
        EXPECT_TRUE(dialog->testOption(QColorDialog::DontUseNativeDialog));
        EXPECT_EQ(QColorDialog::customColor(0), QColor(10, 20, 30));
        EXPECT_EQ(QColorDialog::customColor(1), QColor(40, 50, 60));
        // Two colours were handed over, for places 0 and 1, so place 2 must be plain white and not
        // one of the user's own.
        EXPECT_EQ(QColorDialog::customColor(2), QColor(Qt::white));
        EXPECT_EQ(dialog->parentWidget(), w);
        // Modal: the window under it takes no click and does not close.
        if (auto* exit = control<QPushButton>(w, u"кнопка_выход"_s); exit != nullptr) {
            QTest::mouseClick(exit, Qt::LeftButton);
        }
        // close() returns false when the window refuses it, and the next line makes sure that it
        // has not been hidden all the same.
        EXPECT_FALSE(w->close());
        EXPECT_TRUE(w->isVisible());
        // Set in both cases before leaving: confirming must return exactly {1, 2, 3}, while
        // cancelling must return no colour even though the selection was changed.
        dialog->setCurrentColor(QColor(1, 2, 3));
        leaving.start();
    });
    user.start();
    // Blocks while both timers do their work. They live on this stack frame, so they last until
    // the call is over.
    const std::optional<core::Rgb> chosen =
        real.chooseColour(w->window(), core::Rgb{200, 100, 50}, atHand);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(chosen, GetParam().confirm ? std::optional(core::Rgb{1, 2, 3}) : std::nullopt);
    // The user's own colours come back for the user's other Qt programs.
    EXPECT_EQ(QColorDialog::customColor(0), before);
    EXPECT_EQ(colourChooser(), nullptr);
    w->close();
}

INSTANTIATE_TEST_SUITE_P(Answers, TheColourChooser,
                         ::testing::Values(ColourCase{"Confirmed", true},
                                           ColourCase{"Cancelled", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys typed right after the press that opens it, still on their way to the
// window below, are the chooser's: Qt would drop them at a window a modal one
// blocks.
TEST_F(Boxes, TheKeysTypedAsTheColourChooserComesUpGoToIt) {
    ui::QtWindow* w = startProgram(real);
    ASSERT_NE(w, nullptr);
    QWidget* focus = control<QWidget>(w, u"кнопка_продолжить"_s);
    focus->setFocus();
    // Posted and not sent, so the key is still in the queue when the chooser opens. The queue
    // takes ownership of posted events, which is why they are created with new.
    QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
    QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, {}));
    // Should the key be lost, the chooser is closed, and the test fails, rather than waiting.
    QTimer lost;
    lost.setSingleShot(true);
    QObject::connect(&lost, &QTimer::timeout, &lost, [] {
        if (QColorDialog* dialog = colourChooser()) {
            ADD_FAILURE() << "the key never reached the chooser";
            // Accepting returns a colour, so the nullopt check below fails as well.
            dialog->accept();
        }
    });
    // Five seconds is only the limit for a lost key. When Escape arrives, the chooser closes at
    // once and the timer ends with the test.
    lost.start(5000);
    // No colour means that the chooser was cancelled, which here only the posted Escape can do.
    EXPECT_EQ(real.chooseColour(w->window(), core::Rgb{}, {}), std::nullopt);
    EXPECT_EQ(colourChooser(), nullptr);
    // The key must not have acted on the window below as well.
    EXPECT_TRUE(w->isVisible());
    w->close();
}
