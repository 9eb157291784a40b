/*
 * Prepares the program folder, walks the program from the welcome window to the paint shop and
 * clears up its windows. The constructor copies both vehicle lists before the test body runs, so a
 * test can still remove or replace one before calling startProgram.
 */
#include "ui_test.h"

#include "welcome_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace test {

UiTest::UiTest() {
    const QString shipped = QStringLiteral(CARPAINT_ASSETS_DIR);
    for (const char* list : {"Carlist_VC.cfg", "Carlist_GTA_three.cfg"}) {
        writeBytes(programFile(list), readBytes(shipped + '/' + list));
    }
}

void UiTest::TearDown() {
    // Windows that were closed may still wait for their deferred deletion; without this pass they
    // would count as left open.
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
        // Deletes directly instead of closing, so a window cannot put up a box or refuse to go.
        if (widget->objectName().startsWith(QStringLiteral("форма_"))) {
            delete widget;
        }
    }
}

QWidget* UiTest::startProgram() {
    auto* welcome = new ui::форма_Привет(desktop, programFolder());
    welcome->Load();
    welcome->showCentred();
    return welcome;
}

QWidget* UiTest::openPaintShop(bool viceCity, const QString& gameFolder) {
    QWidget* welcome = startProgram();
    click(control<QPushButton>(
        welcome, viceCity ? QStringLiteral("оптион_вайс_сити") : QStringLiteral("оптион_гта_3")));
    control<QLineEdit>(welcome, QStringLiteral("txt_path_to_file_privet"))->setText(gameFolder);
    click(control<QPushButton>(welcome, QStringLiteral("кнопка_продолжить")));
    settle();
    QWidget* shop = topLevel(QStringLiteral("форма_покраски"));
    EXPECT_NE(shop, nullptr);
    return shop;
}

}  // namespace test
