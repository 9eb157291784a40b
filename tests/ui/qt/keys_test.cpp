/*
 * Sends key presses and queued events to the welcome window and the paint shop, and checks how the
 * program answers. Each test opens a window through UiTest, finds controls by object name, acts on
 * them, and compares the Qt widgets with the state read through window() or with the boxes that
 * desktop has seen. A box that a key should raise is announced to desktop before the key is sent.
 * Closing the window is the last step of every test.
 */
#include "expected_boxes.h"
#include "key_cases.h"
#include "ui_test.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace test;

namespace {

class Keys : public UiTest {};

class KeyOnAControl : public UiTest, public ::testing::WithParamInterface<KeyCase> {};

// Qt names the main Enter key Return, and only the keypad's Enter.
Qt::Key qtKey(Key key) {
    // There is no default label, so a compiler that checks switches can point out a Key left
    // unmapped. A value outside the cases falls through to Key_unknown.
    switch (key) {
        case Key::Enter:
            return Qt::Key_Return;
        case Key::KeypadEnter:
            return Qt::Key_Enter;
        case Key::Space:
            return Qt::Key_Space;
        case Key::Escape:
            return Qt::Key_Escape;
    }
    return Qt::Key_unknown;
}

}  // namespace

TEST_F(Keys, EnterPressesOnlyAFocusedButtonAndEscapeClosesNothing) {
    QWidget* w = startProgram();
    QTest::keyClick(control<QLineEdit>(w, "txt_path_to_file_privet"), Qt::Key_Return);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(desktop.shown().empty());
    // The answer must be set up before Return is sent, because the box comes up in response to
    // that key.
    desktop.expectBox(kQuitBox, wizard::BoxAnswer::No);
    QTest::keyClick(control<QPushButton>(w, u"кнопка_выход"_s), Qt::Key_Return);
    EXPECT_TRUE(desktop.allAnswered());
    w->close();
}

TEST_P(KeyOnAControl, BringsUpOnlyWhatThatControlDoes) {
    const KeyCase& c = GetParam();
    QWidget* w = c.paintShop ? openPaintShop(true, "/games/vc") : startProgram();
    ASSERT_NE(w, nullptr);
    // Only the welcome window has this field; emptying it gives each key the same starting point,
    // whatever path the program began with.
    if (!c.paintShop) {
        type(control<QLineEdit>(w, "txt_path_to_file_privet"), "");
    }
    expectWhatTheKeyBringsUp(desktop, c);
    QWidget* target = control<QWidget>(w, QString::fromUtf8(c.control));
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, qtKey(c.key));
    settle();
    expectOnlyWhatTheKeyBringsUp(desktop, c);
    EXPECT_TRUE(w->isVisible());
    // Looking the window up by name again shows that the key has not put another window of that
    // name in its place.
    EXPECT_EQ(qtWindow(w->objectName()), w);
    w->close();
}

// The name becomes part of the test's name, so each case needs its own, made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Keys, KeyOnAControl, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keys, EnterOnAnOptionSelectsItAsAClickDoes) {
    // The file holds a line ending, yet the field must later show the bare path.
    writeBytes(programFile("Path_to_GTA_3.ini"), "D:\\GTA3\r\n");
    ui::QtWindow* w = startProgram();
    auto* gta3 = control<QPushButton>(w, u"оптион_гта_3"_s);
    QTest::keyClick(gta3, Qt::Key_Return);
    EXPECT_TRUE(gta3->isChecked());
    EXPECT_FALSE(control<QPushButton>(w, u"оптион_вайс_сити"_s)->isChecked());
    EXPECT_TRUE(w->window().state("оптион_гта_3").checked);
    EXPECT_EQ(control<QLineEdit>(w, "txt_path_to_file_privet")->text(), "D:\\GTA3");
    // Pressed again, the option stays as it is and reads nothing.
    type(control<QLineEdit>(w, "txt_path_to_file_privet"), "typed");
    QTest::keyClick(gta3, Qt::Key_Return);
    EXPECT_TRUE(gta3->isChecked());
    EXPECT_EQ(control<QLineEdit>(w, "txt_path_to_file_privet")->text(), "typed");
    EXPECT_EQ(w->window().text("txt_path_to_file_privet"), "typed");
    w->close();
}

TEST_F(Keys, TheArrowKeysPickInAClosedListAsTheMouseDoes) {
    writeBytes(programFile("Carlist_VC.cfg"), "admiral\r\nbanshee\r\n");
    ui::QtWindow* shop = openPaintShop(true, "/games/vc");
    ASSERT_NE(shop, nullptr);
    auto* vehicles = control<QComboBox>(shop, "Combo1");
    // Nothing is picked at first, so the first Down lands on admiral and the second moves on to
    // banshee, without the list being opened.
    QTest::keyClick(vehicles, Qt::Key_Down);
    EXPECT_EQ(vehicles->currentText(), "admiral");
    EXPECT_EQ(shop->window().text("Combo1"), "admiral");
    EXPECT_EQ(shop->window().text("txt_car"), "admiral,");
    EXPECT_TRUE(control<QComboBox>(shop, u"комбо_цвет1"_s)->isEnabled());
    QTest::keyClick(vehicles, Qt::Key_Down);
    EXPECT_EQ(shop->window().text("txt_car"), "banshee,");
    EXPECT_EQ(control<QLineEdit>(shop, "txt_car")->text(), "banshee,");
    shop->close();
}

// Keys that reach the program while it works wait until the work is done;
// clicks are refused, and the window cannot be closed meanwhile.
TEST_F(Keys, WhatThePlayerTypesWhileTheProgramWorksWaitsAndClicksAreRefused) {
    ui::QtWindow* w = startProgram();
    auto* path = control<QLineEdit>(w, "txt_path_to_file_privet");
    type(path, "");
    path->setFocus();
    auto* quit = control<QPushButton>(w, "кнопка_выход");
    // Waiting in the queue as the work starts, as the player's keys and clicks
    // would arrive meanwhile.
    for (const QChar c : u"lost"_s) {
        // The queue takes ownership of posted events, so each one must be allocated with new. The
        // key code is 0 because the field inserts the event's text.
        QCoreApplication::postEvent(path, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, c));
    }
    const QPoint middle = quit->rect().center();
    // A click needs both a press and a release inside the button, so both are queued.
    QCoreApplication::postEvent(
        quit, new QMouseEvent(QEvent::MouseButtonPress, middle, quit->mapToGlobal(middle),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        quit, new QMouseEvent(QEvent::MouseButtonRelease, middle, quit->mapToGlobal(middle),
                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QCloseEvent);
    bool worked = false;
    desktop.whileBusy(w->window(), [&] { worked = true; });
    // Delivers whatever is still queued once the work is over; the typed letters must be in the
    // field by the next checks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(worked);
    EXPECT_EQ(path->text(), u"lost"_s);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(desktop.allAnswered());  // no "Точно выходим?" box
    // Once the work is done the window hears the player again.
    QTest::keyClicks(path, u"C:"_s);
    EXPECT_EQ(path->text(), u"lostC:"_s);
    w->close();
}
