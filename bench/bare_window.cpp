// A window with nothing in it, to time how long Qt itself takes to put a window
// on screen; carpaint's own start-up is measured beside it.
//
//   carpaint_bare_window [TITLE]

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                   : u"carpaint bench: bare Qt window"_qs);
    window.resize(480, 360);
    window.show();
    return app.exec();
}
