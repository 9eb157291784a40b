#include "ui_test.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <ostream>

using namespace Qt::StringLiterals;

using namespace test;

namespace {

const wizard::Message kNoPathBox{"А кто будет путь к папке с игрой выбирать?", "Алё, гараж!",
                                 wizard::BoxIcon::Question, wizard::BoxButtons::Ok};
const wizard::Message kQuitBox{"Точно выходим?", "Закрываемся?", wizard::BoxIcon::Question,
                               wizard::BoxButtons::YesNo};
const wizard::Message kCloseShopBox{"Закрываем цех?", "Выходим?", wizard::BoxIcon::Question,
                                    wizard::BoxButtons::YesNo};
const wizard::Message kNoColourBox{"Не выбран один из цветов!", "А цвет кто будет выбирать?",
                                   wizard::BoxIcon::Warning, wizard::BoxButtons::Ok};

class Keys : public UiTest {};

// A key on one control of a window, and what it must bring up: a box (answered
// with its last button, so nothing closes), the picker (cancelled), or nothing.
struct KeyCase {
    const char* name;
    bool paintShop;
    const char* control;
    Qt::Key key;
    std::optional<wizard::Message> box;
    bool picker = false;
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class KeyOnAControl : public UiTest, public ::testing::WithParamInterface<KeyCase> {};

const KeyCase kKeyCases[] = {
    {"EnterOnContinue", false, "кнопка_продолжить", Qt::Key_Return, kNoPathBox},
    {"KeypadEnterOnContinue", false, "кнопка_продолжить", Qt::Key_Enter, kNoPathBox},
    {"SpaceOnContinue", false, "кнопка_продолжить", Qt::Key_Space, kNoPathBox},
    {"EnterOnExit", false, "кнопка_выход", Qt::Key_Return, kQuitBox},
    {"EnterOnBrowse", false, "кнопка_выбери_путь_к_карколсу", Qt::Key_Return, std::nullopt, true},
    {"EnterInThePathBox", false, "txt_path_to_file_privet", Qt::Key_Return, std::nullopt},
    {"EscapeOnContinue", false, "кнопка_продолжить", Qt::Key_Escape, std::nullopt},
    {"EscapeInThePathBox", false, "txt_path_to_file_privet", Qt::Key_Escape, std::nullopt},
    {"EnterOnShopExit", true, "кнопка_отменить", Qt::Key_Return, kCloseShopBox},
    {"EnterOnApply", true, "кнопка_применить", Qt::Key_Return, kNoColourBox},
    {"KeypadEnterOnNext", true, "кнопка_след_раскраска", Qt::Key_Enter, kNoColourBox},
    {"EnterOnTheVehicleList", true, "Combo1", Qt::Key_Return, std::nullopt},
    {"EnterInTheSummary", true, "метка_что_выходит", Qt::Key_Return, std::nullopt},
    {"EscapeOnShopExit", true, "кнопка_отменить", Qt::Key_Escape, std::nullopt},
    {"EscapeOnTheVehicleList", true, "Combo1", Qt::Key_Escape, std::nullopt},
};

}  // namespace

TEST_F(Keys, EnterPressesOnlyAFocusedButtonAndEscapeClosesNothing) {
    QWidget* w = startProgram();
    QTest::keyClick(control<QLineEdit>(w, "txt_path_to_file_privet"), Qt::Key_Return);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(desktop.shown().empty());
    desktop.expectBox(kQuitBox, wizard::BoxAnswer::No);
    QTest::keyClick(control<QPushButton>(w, u"кнопка_выход"_s), Qt::Key_Return);
    EXPECT_TRUE(desktop.allAnswered());
    w->close();
}

TEST_P(KeyOnAControl, BringsUpOnlyWhatThatControlDoes) {
    const KeyCase& c = GetParam();
    QWidget* w = c.paintShop ? openPaintShop(true, "/games/vc") : startProgram();
    ASSERT_NE(w, nullptr);
    if (!c.paintShop) {
        type(control<QLineEdit>(w, "txt_path_to_file_privet"), "");
    }
    if (c.box) {
        desktop.expectBox(*c.box, c.box->buttons == wizard::BoxButtons::YesNo
                                      ? wizard::BoxAnswer::No
                                      : wizard::BoxAnswer::Ok);
    }
    if (c.picker) {
        desktop.expectPick(std::nullopt);
    }
    QWidget* target = control<QWidget>(w, QString::fromUtf8(c.control));
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, c.key);
    settle();
    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_EQ(desktop.shown().size(), c.box ? 1U : 0U);
    EXPECT_EQ(desktop.pickerPrompts().size(), c.picker ? 1U : 0U);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(qtWindow(w->objectName()), w);
    w->close();
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyOnAControl, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keys, EnterOnAnOptionSelectsItAsAClickDoes) {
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
