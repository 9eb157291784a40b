/*
 * Builds fixed-size Qt windows from measurements in twips. setUpFixedWindow comes first and gives
 * the window the 8-point font its children inherit; banner, lines and buttons follow.
 * fitCaptionsToBoxes reads finished texts and sizes, so it belongs after both are set. The
 * remaining helpers keep Qt from choosing by itself what is selected in option groups and
 * drop-down lists.
 */
#include "layout.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace ui {

namespace {

class CommandButton final : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    // Both Enter keys go through click(), so they emit clicked just as the mouse does; other keys,
    // Space included, keep QPushButton's handling.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

QColor lineColour(const QWidget* widget, LineColour colour) {
#ifdef Q_OS_WIN
    Q_UNUSED(widget);
    const COLORREF ref =
        GetSysColor(colour == LineColour::InactiveTitleBar ? COLOR_INACTIVECAPTION : COLOR_WINDOW);
    return QColor(GetRValue(ref), GetGValue(ref), GetBValue(ref));
#else
    // No title-bar colours here: the nearest of the palette, which together draw
    // the same etched separator.
    return widget->palette().color(colour == LineColour::InactiveTitleBar ? QPalette::Dark
                                                                          : QPalette::Base);
#endif
}

}  // namespace

void setUpFixedWindow(QWidget* window, const QString& title, int widthTwips, int heightTwips) {
    // Changing the flags hides a visible window, so this belongs before show().
    // CustomizeWindowHint switches off the default title-bar hints, leaving those listed here.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    window->setWindowTitle(title);
    // The controls were sized for the classic 8-point interface font; at the
    // larger sizes of today's desktops the paragraphs would not fit their boxes.
    QFont font = window->font();
    font.setPointSize(8);
    window->setFont(font);
    window->setFixedSize(px(widthTwips), px(heightTwips));
    window->setWindowIcon(QIcon(QStringLiteral(":/carpaint.ico")));
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

QLabel* makeBanner(QWidget* parent, const char16_t* name) {
    auto* banner = place(new QLabel(parent), name, 0, 0, 7260, 1005);
    banner->setPixmap(QPixmap(QStringLiteral(":/banner.jpg")));
    banner->setScaledContents(true);
    return banner;
}

QWidget* makeLine(QWidget* parent, const char16_t* name, int x1, int x2, int y, LineColour colour) {
    auto* line = new QWidget(parent);
    line->setObjectName(QString::fromUtf16(name));
    // Each end is rounded by itself, so lines that share an end in twips share it in pixels too.
    line->setGeometry(px(x1), px(y), px(x2) - px(x1), 1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, lineColour(parent, colour));
    line->setPalette(palette);
    // A child widget paints its own background only with this on; without it the line would not
    // show.
    line->setAutoFillBackground(true);
    return line;
}

QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& tooltip) {
    auto* button = new CommandButton(caption, parent);
    button->setToolTip(tooltip);
    button->setAutoDefault(false);
    return button;
}

namespace {

// The space a push button's frame and margins take around its caption.
constexpr int kButtonPadding = 8;

bool fits(const QFont& font, const QString& text, QSize room, bool wrap) {
    const int flags = wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    // The practically unlimited height lets wrapped text report every line it needs.
    const QRect needed =
        QFontMetrics(font).boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, text);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// From 8 points, at most four half-point steps lead down to 6, where it stops even if the text is
// still too large. Where the text fits at once, setFont is not called and the control goes on
// inheriting its window's font.
void fitFont(QWidget* widget, const QString& text, QSize room, bool wrap) {
    constexpr qreal kSmallest = 6.0;
    QFont font = widget->font();
    bool changed = false;
    while (font.pointSizeF() > kSmallest && !fits(font, text, room, wrap)) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        changed = true;
    }
    if (changed) {
        widget->setFont(font);
    }
}

}  // namespace

void fitCaptionsToBoxes(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // A label with only a pixmap, such as the banner, has no text to fit.
        if (!label->text().isEmpty()) {
            fitFont(label, label->text(), label->size(), label->wordWrap());
        }
    }
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        // A button of 1215 by 375 twips is 81 by 25 pixels, which leaves 73 by 21 for its caption.
        const QSize room = button->size() - QSize(kButtonPadding, kButtonPadding / 2);
        fitFont(button, button->text(), room, false);
    }
}

void setOptionStates(QButtonGroup* group, QPushButton* first, bool firstOn, QPushButton* second,
                     bool secondOn) {
    group->setExclusive(false);
    first->setChecked(firstOn);
    second->setChecked(secondOn);
    group->setExclusive(true);
}

void addItemUnselected(QComboBox* list, const QString& item) {
    // An empty list has index -1; adding would move it to 0, and putting -1 back shows no item. An
    // earlier selection survives in the same way.
    const int selected = list->currentIndex();
    list->addItem(item);
    list->setCurrentIndex(selected);
}

void addItemsUnselected(QComboBox* list, const QStringList& items) {
    const int selected = list->currentIndex();
    list->addItems(items);
    list->setCurrentIndex(selected);
}

}  // namespace ui
