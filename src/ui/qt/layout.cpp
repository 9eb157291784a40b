#include "layout.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace ui {

QRect pixelRect(const wizard::Box& box) {
    // A line runs between its two ends; a control keeps the size of its box
    // wherever its corner rounds to.
    if (box.height == 0) {
        return {px(box.left), px(box.top), px(box.left + box.width) - px(box.left), 1};
    }
    return {px(box.left), px(box.top), px(box.width), px(box.height)};
}

void setUpFixedWindow(QWidget* window, const QString& title, int widthTwips, int heightTwips) {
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

QColor lineColour(const QWidget* widget, wizard::LineColour colour) {
    // No title-bar colours here: the nearest of the palette, which together draw
    // the same etched separator.
    return widget->palette().color(colour == wizard::LineColour::InactiveTitleBar ? QPalette::Dark
                                                                                  : QPalette::Base);
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void fitParagraph(QWidget* label, const QString& text) {
    QFont font = label->font();
    const QRect box(0, 0, label->width(), 100000);
    while (font.pointSizeF() > 6 &&
           QFontMetrics(font).boundingRect(box, Qt::TextWordWrap, text).height() >
               label->height()) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    label->setFont(font);
}

namespace {

// The space a push button's frame and margins take around its caption.
constexpr int kButtonPadding = 8;

bool fits(const QFont& font, const QString& text, QSize room, bool wrap) {
    const int flags = wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    const QRect needed =
        QFontMetrics(font).boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, text);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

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
        if (!label->text().isEmpty()) {
            fitFont(label, label->text(), label->size(), label->wordWrap());
        }
    }
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        const QSize room = button->size() - QSize(kButtonPadding, kButtonPadding / 2);
        fitFont(button, button->text(), room, false);
    }
}

}  // namespace ui
