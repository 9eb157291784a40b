#include <QApplication>
#include <QInputDevice>
#include <QLocale>
#include <QPointingDevice>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Tests close windows by hand; the application must outlive each of them.
    QApplication::setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale::c());
    // Qt makes its first keyboard and mouse when the first event is made
    // without one, and never frees them: held here, they stay reachable to
    // the end, so that the leak checker of the asan preset does not take
    // them for the tests' own.
    static const QInputDevice* const keyboard = QInputDevice::primaryKeyboard();
    static const QPointingDevice* const mouse = QPointingDevice::primaryPointingDevice();
    static_cast<void>(keyboard);
    static_cast<void>(mouse);
    return RUN_ALL_TESTS();
}
