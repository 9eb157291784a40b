#include "expected_boxes.h"
#include "sample_colour_file.h"
#include "type_ahead_cases.h"
#include "ui_test.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

using namespace test;

namespace {

// The key Qt names for a character: its capital's code, as for letters.
int keyOf(QChar c) {
    return c.toUpper().unicode();
}

// A key pressed and let go, posted to `target`: it waits in the queue.
void postKey(QObject* target, int key, const QString& text = {}) {
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(target,
                                new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

void postCharacters(QObject* target, const QString& text) {
    for (const QChar c : text) {
        postKey(target, keyOf(c), QString(c));
    }
}

// The characters as the window system hands them to a window: from the work's
// thread they are queued, and that thread waits until the loop has taken them.
void typeThroughTheWindowSystem(QWindow* window, const QString& text) {
    for (const QChar c : text) {
        qt_handleKeyEvent(window, QEvent::KeyPress, keyOf(c), Qt::NoModifier, QString(c));
        qt_handleKeyEvent(window, QEvent::KeyRelease, keyOf(c), Qt::NoModifier, QString(c));
    }
}

// A click on the middle of `target`: posted to it, or by the window system.
void postClick(QWidget* target) {
    const QPointF middle = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(middle);
    QCoreApplication::postEvent(
        target, new QMouseEvent(QEvent::MouseButtonPress, middle, global, Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        target, new QMouseEvent(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier));
}

void clickThroughTheWindowSystem(QWidget* target) {
    QWindow* window = target->window()->windowHandle();
    const QPointF middle = target->mapTo(target->window(), QRectF(target->rect()).center());
    const QPointF global = target->window()->mapToGlobal(middle);
    qt_handleMouseEvent(window, middle, global, Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, 0);
    qt_handleMouseEvent(window, middle, global, Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, 0);
}

class WhileBusy : public UiTest, public ::testing::WithParamInterface<InputWay> {};

}  // namespace

// Type-ahead as the system keeps it: nothing is handled while the work runs,
// and afterwards every key reaches the control that had the focus, in order.
TEST_P(WhileBusy, KeysTypedMeanwhileReachTheFocusedControlAfterwardsInOrder) {
    ui::QtWindow* w = startProgram();
    auto* path = control<QLineEdit>(w, "txt_path_to_file_privet");
    type(path, "");
    path->setFocus();
    const QString typed = u"D:/Игры/GTA Vice City"_s;
    desktop.whileBusy(w->window(), [&] {
        if (GetParam().way == Way::Posted) {
            postCharacters(path, typed.first(typed.size() / 2));
            postCharacters(path, typed.sliced(typed.size() / 2));
        } else {
            typeThroughTheWindowSystem(w->windowHandle(), typed);
        }
    });
    EXPECT_EQ(path->text(), u""_s) << "a key handled while the program worked";
    settle();
    EXPECT_EQ(path->text(), typed);
    EXPECT_EQ(w->window().text("txt_path_to_file_privet"), typed.toStdString());
    w->close();
}

// Refused as clicks on a disabled window are: none starts anything later on,
// and the window does not close.
TEST_P(WhileBusy, AClickMeanwhileIsRefusedAndNoWindowCloses) {
    ui::QtWindow* w = startProgram();
    auto* quit = control<QPushButton>(w, u"кнопка_выход"_s);
    desktop.whileBusy(w->window(), [&] {
        if (GetParam().way == Way::Posted) {
            postClick(quit);
            QCoreApplication::postEvent(w, new QCloseEvent);
            // As the title bar's close box asks: the close is refused, not let through.
            QMetaObject::invokeMethod(
                w, [w] { EXPECT_FALSE(w->close()); }, Qt::QueuedConnection);
        } else {
            clickThroughTheWindowSystem(quit);
        }
    });
    settle();
    EXPECT_TRUE(desktop.shown().empty()) << "no \"Точно выходим?\" box";
    EXPECT_TRUE(w->isVisible());
    // The window hears the player again.
    desktop.expectBox(kQuitBox, wizard::BoxAnswer::No);
    if (GetParam().way == Way::Posted) {
        postClick(quit);
    } else {
        clickThroughTheWindowSystem(quit);
    }
    settle();
    EXPECT_TRUE(desktop.allAnswered());
    w->close();
}

// Apply pressed again while its rewrite runs: one rewrite, one box.
TEST_P(WhileBusy, ASecondApplyWhileTheRewriteRunsStartsNoSecondRewrite) {
    GameFolder game;
    writeBytes(game.colourFile(), sampleColourFileWith("infernus, 1,1"));
    ui::QtWindow* shop = openPaintShop(true, game.gameFolder());
    ASSERT_NE(shop, nullptr);
    // A vehicle the file has no line for: the shop stays open after the rewrite.
    pick(control<QComboBox>(shop, "Combo1"), "admiral");
    pick(control<QComboBox>(shop, u"комбо_цвет1"_s), u"Чёрный цвет"_s);
    pick(control<QComboBox>(shop, u"комбо_цвет2"_s), u"Белый цвет"_s);
    auto* apply = control<QPushButton>(shop, u"кнопка_применить"_s);
    desktop.meanwhile = [&, done = false]() mutable {
        if (!std::exchange(done, true)) {
            if (GetParam().way == Way::Posted) {
                postClick(apply);
            } else {
                clickThroughTheWindowSystem(apply);
            }
        }
    };
    desktop.expectBox(kNoAdmiralLineBox);
    click(apply);
    settle();
    desktop.meanwhile = nullptr;
    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_EQ(desktop.shown().size(), 1U);
    EXPECT_EQ(shop->window().text("txt_rezultat"), "admiral,0,1,");
    EXPECT_EQ(readBytes(game.colourFile()), sampleColourFileWith("infernus, 1,1"));
    shop->close();
}

INSTANTIATE_TEST_SUITE_P(TypeAhead, WhileBusy, ::testing::ValuesIn(kInputWays),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

class LongWork : public UiTest {};

}  // namespace

// Work that goes on greys its window as disabled, which takes the focus away;
// the keys typed meanwhile still reach the control that had it.
TEST_F(LongWork, GreysItsWindowAndGivesTheFocusBack) {
    ui::QtWindow* w = startProgram();
    auto* path = control<QLineEdit>(w, "txt_path_to_file_privet");
    type(path, "");
    path->setFocus();
    bool greyed = false;
    desktop.whileBusy(w->window(), [&] {
        // Not a timeout: a bound on a window that never greys.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!greyed && std::chrono::steady_clock::now() < until) {
            QMetaObject::invokeMethod(
                w, [&] { greyed = !w->isEnabled(); }, Qt::BlockingQueuedConnection);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        postCharacters(path, u"D:/GTA3"_s);
    });
    EXPECT_TRUE(greyed);
    EXPECT_TRUE(w->isEnabled());
    settle();
    EXPECT_EQ(path->text(), u"D:/GTA3"_s);
    w->close();
}

// The keys that waited go on once the loop runs again, even in a box that
// the handler shows after the work: to the box, which has the focus then, and
// never to the window under it.
TEST_F(LongWork, KeysThatWaitedGoToABoxShownAfterTheWorkNotToTheWindowUnderIt) {
    ui::QtWindow* w = startProgram();
    auto* path = control<QLineEdit>(w, "txt_path_to_file_privet");
    type(path, "");
    path->setFocus();
    desktop.whileBusy(w->window(), [&] { postCharacters(path, u"abc"_s); });
    QDialog box(w);
    box.setWindowModality(Qt::ApplicationModal);
    auto* field = new QLineEdit(&box);
    field->setFocus();
    QObject::connect(field, &QLineEdit::textChanged, &box, [&](const QString& text) {
        if (text.size() == 3) {
            box.accept();
        }
    });
    // Not a timeout: a bound on keys that never come.
    QTimer::singleShot(std::chrono::seconds(20), &box, &QDialog::reject);
    EXPECT_EQ(box.exec(), QDialog::Accepted);
    EXPECT_EQ(field->text(), u"abc"_s);
    EXPECT_EQ(path->text(), u""_s);
    w->close();
}

namespace {

Qt::Key qtKey(ListKey key) {
    switch (key) {
        case ListKey::Down:
            return Qt::Key_Down;
        case ListKey::Up:
            return Qt::Key_Up;
        case ListKey::Return:
            return Qt::Key_Return;
    }
    return Qt::Key_unknown;
}

// Letters typed one after another find the name that begins with them all.
std::vector<Burst> bursts() {
    std::vector<Burst> all = arrowBursts();
    all.push_back(
        {"ANameTypedIntoTheClosedVehicleList", "Combo1", false, {}, "linerun", "linerun"});
    return all;
}

class ABurstOfKeys : public UiTest, public ::testing::WithParamInterface<Burst> {};

}  // namespace

TEST_P(ABurstOfKeys, EndsOnTheItemTheKeysLeadTo) {
    const Burst& c = GetParam();
    ui::QtWindow* shop = openPaintShop(true, "/games/vc");
    ASSERT_NE(shop, nullptr);
    auto* list = control<QComboBox>(shop, QString::fromUtf8(c.list));
    if (std::string_view(c.list) != "Combo1") {
        pick(control<QComboBox>(shop, "Combo1"), "infernus");
        pick(list, u"Чёрный цвет"_s);
    } else if (!c.keys.empty()) {
        pick(list, "admiral");
    }
    list->setFocus();
    QObject* target = list;
    if (c.open) {
        list->showPopup();
        ASSERT_TRUE(list->view()->isVisible());
        target = list->view();
    }
    for (const ListKey key : c.keys) {
        postKey(target, qtKey(key));
    }
    postCharacters(target, QString::fromStdString(c.typed));
    settle();
    EXPECT_FALSE(list->view()->isVisible());
    EXPECT_EQ(list->currentText(), QString::fromUtf8(c.endsOn));
    EXPECT_EQ(shop->window().text(c.list), c.endsOn);
    EXPECT_TRUE(desktop.shown().empty());
    shop->close();
}

// Keys typed fast after the one that closes an open list still reach the list's
// window the system sent them to: they go on there, to its focused control.
TEST_F(LongWork, KeysThatReachAnOpenListJustClosedGoOnInItsWindow) {
    ui::QtWindow* shop = openPaintShop(true, "/games/vc");
    ASSERT_NE(shop, nullptr);
    auto* vehicles = control<QComboBox>(shop, "Combo1");
    vehicles->setFocus();
    vehicles->showPopup();
    QWindow* list = vehicles->view()->window()->windowHandle();
    ASSERT_NE(list, nullptr);
    for (const Qt::Key key :
         {Qt::Key_Down, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Down}) {
        qt_handleKeyEvent(list, QEvent::KeyPress, key, Qt::NoModifier);
        qt_handleKeyEvent(list, QEvent::KeyRelease, key, Qt::NoModifier);
    }
    settle();
    EXPECT_FALSE(vehicles->view()->isVisible());
    EXPECT_EQ(shop->window().text("Combo1"), "ambulan");
    EXPECT_EQ(shop->window().text("комбо_цвет1"), "Чёрный цвет");
    shop->close();
}

INSTANTIATE_TEST_SUITE_P(TypeAhead, ABurstOfKeys, ::testing::ValuesIn(bursts()),
                         [](const auto& info) { return std::string(info.param.name); });
