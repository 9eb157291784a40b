#include "ui_test.h"

#include "welcome_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace test {

UiTest::UiTest() {
    const fs::path shipped = native(CARPAINT_ASSETS_DIR);
    for (const char* list : {"Carlist_VC.cfg", "Carlist_GTA_three.cfg"}) {
        writeBytes(programFile(list), readBytes(shipped / list));
    }
}

void UiTest::TearDown() {
    settle();
    QStringList leaked;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isWindow() && !widget->objectName().isEmpty() &&
            !widget->objectName().startsWith(QLatin1String("qt_"))) {
            leaked.append(widget->objectName());
        }
    }
    EXPECT_TRUE(leaked.isEmpty()) << "windows left open: " << leaked.join(", ").toStdString();
    // Leave nothing for the next test, whatever this one did.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName().startsWith(QStringLiteral("форма_"))) {
            delete widget;
        }
    }
}

ui::QtWindow* UiTest::startProgram() {
    return startProgram(desktop);
}

ui::QtWindow* UiTest::startProgram(ui::QtDesktop& on) {
    auto welcome = std::make_unique<wizard::форма_Привет>(
        on, programFolder(), wizard::GamePlaces::ofThisMachine(), vehicles, offerSanAndreas);
    welcome->Load();
    const wizard::Window& window = *welcome;
    on.openWindow(std::move(welcome));
    ui::QtWindow* widget = on.widgetOf(window);
    EXPECT_NE(widget, nullptr);
    return widget;
}

ui::QtWindow* UiTest::openPaintShop(bool viceCity, const std::string& gameFolder) {
    QWidget* welcome = startProgram();
    click(control<QPushButton>(
        welcome, viceCity ? QStringLiteral("оптион_вайс_сити") : QStringLiteral("оптион_гта_3")));
    type(control<QLineEdit>(welcome, QStringLiteral("txt_path_to_file_privet")),
         QString::fromStdString(gameFolder));
    click(control<QPushButton>(welcome, QStringLiteral("кнопка_продолжить")));
    settle();
    ui::QtWindow* shop = qtWindow(QStringLiteral("форма_покраски"));
    EXPECT_NE(shop, nullptr);
    return shop;
}

ui::QtWindow* qtWindow(const QString& name) {
    return dynamic_cast<ui::QtWindow*>(topLevel(name));
}

}  // namespace test
