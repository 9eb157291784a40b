#pragma once

#include "window.h"

#include <QColor>
#include <QPushButton>
#include <QRect>
#include <QString>

class QWidget;

namespace ui {

// The windows are laid out in twips, 15 to a logical pixel.
constexpr int px(int twips) {
    return (twips * 2 + 15) / 30;
}

// A box of a table in pixels; a line is one pixel high.
QRect pixelRect(const wizard::Box& box);

// A fixed-size top-level window of the given client size: close box and system
// menu, no minimise or maximise box, the program's icon.
void setUpFixedWindow(QWidget* window, const QString& title, int widthTwips, int heightTwips);
void centreOnScreen(QWidget* window);

// The nearest colour of this desktop to a line's system colour.
QColor lineColour(const QWidget* widget, wizard::LineColour colour);

// A command button that Enter also presses while it has the focus; no window has
// a default button.
class CommandButton final : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Each paragraph's box must hold the whole text, whatever the desktop's font:
// its font steps down until it does.
void fitParagraph(QWidget* label, const QString& text);

// The boxes of the tables were measured in the classic 8-point interface font.
// Where a wider font would not fit a caption in its box, that control's font is
// stepped down until the whole caption shows; places and sizes stay exact.
void fitCaptionsToBoxes(QWidget* window);

}  // namespace ui
