#include "qt_desktop.h"
#include "welcome_window.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    // The standard buttons of the boxes speak the system's language, as the
    // platform's own boxes do.
    QTranslator qtTranslations;
    if (qtTranslations.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslations);
    }

    ui::QtDesktop desktop;
    auto welcome = std::make_unique<wizard::форма_Привет>(
        desktop, QCoreApplication::applicationDirPath().toStdString());
    welcome->Load();
    desktop.openWindow(std::move(welcome));
    return QApplication::exec();
}
