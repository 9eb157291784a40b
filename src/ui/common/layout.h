#pragma once

#include <QPalette>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QButtonGroup;
class QWidget;

namespace ui {

// The windows are laid out in twips, 15 to a logical pixel.
constexpr int px(int twips) {
    return (twips * 2 + 15) / 30;
}

// Places `widget` by twips and names it; returns it for chaining.
template <typename W>
W* place(W* widget, const char16_t* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromUtf16(name));
    widget->setGeometry(px(left), px(top), px(width), px(height));
    return widget;
}

// A fixed-size top-level window of the given client size: close box and system
// menu, no minimise or maximise box, the program's icon.
void setUpFixedWindow(QWidget* window, const QString& title, int widthTwips, int heightTwips);
void centreOnScreen(QWidget* window);

// The banner across the top of both windows, stretched to its box.
QLabel* makeBanner(QWidget* parent, const char16_t* name);

// A one-pixel horizontal line in a system colour.
enum class LineColour { InactiveTitleBar, WindowBackground };
QWidget* makeLine(QWidget* parent, const char16_t* name, int x1, int x2, int y, LineColour colour);

// A command button that Enter also presses while it has the focus; no window has
// a default button.
QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& tooltip);

// Sets both options of a group at once, both off included, which an exclusive
// group does not allow by itself. At most one may be asked for on.
void setOptionStates(QButtonGroup* group, QPushButton* first, bool firstOn, QPushButton* second,
                     bool secondOn);

// The boxes of the tables were measured in the classic 8-point interface font.
// Where a wider font would not fit a caption in its box, that control's font is
// stepped down until the whole caption shows; places and sizes stay exact.
void fitCaptionsToBoxes(QWidget* window);

// Adds items and leaves nothing selected: Qt selects the first item added to an
// empty list, the windows show none.
void addItemUnselected(QComboBox* list, const QString& item);
void addItemsUnselected(QComboBox* list, const QStringList& items);

}  // namespace ui
