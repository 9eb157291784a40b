// A window with nothing in it, to time how long Qt itself takes to put a window
// on screen; carpaint's own start-up is measured beside it. With --label the
// window shows one line of text, which is what makes Qt set up its fonts.
//
//   carpaint_bare_window [--label]

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool label = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    QWidget window;
    window.setWindowTitle(label ? u"carpaint bench: Qt window with a label"_s
                                : u"carpaint bench: bare Qt window"_s);
    if (label) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(u"Добро пожаловать"_s));
    }
    window.resize(480, 360);
    window.show();
    return app.exec();
}
