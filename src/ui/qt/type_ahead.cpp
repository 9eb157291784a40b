#include "type_ahead.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ui {

namespace {

// The window on screen that a key was meant for: its own, or, for an open list
// that has closed, the window the list belongs to.
QWidget* windowOnScreen(QObject* receiver) {
    QWidget* widget = nullptr;
    if (receiver->isWidgetType()) {
        widget = static_cast<QWidget*>(receiver);
    } else if (receiver->isWindowType()) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->windowHandle() == receiver) {
                widget = window;
            }
        }
    }
    while (widget != nullptr && !widget->window()->isVisible()) {
        widget = widget->window()->parentWidget();
    }
    return widget != nullptr ? widget->window() : nullptr;
}

// A window that has gone from the screen, to which the window system may
// still hand keys.
bool goneWindow(const QObject* receiver) {
    return receiver->isWindowType() && !static_cast<const QWindow*>(receiver)->isVisible();
}

// Where a key goes now: the open list or menu; else the focused control of the
// box on screen, whose window takes no keys while it is up; else that of the
// active window; else, while the system still names a list just closed as
// the active window (it has yet to give the keyboard back), that of the
// window the key was meant for.
QWidget* focusNow(QWidget* meantFor) {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    }
    for (QWidget* window :
         {QApplication::activeModalWidget(), QApplication::activeWindow(), meantFor}) {
        if (window != nullptr && window->isVisible()) {
            QWidget* focus = window->focusWidget();
            return focus != nullptr && focus->isVisible() ? focus : window;
        }
    }
    return nullptr;
}

}  // namespace

TypeAhead::TypeAhead() {
    qApp->installEventFilter(this);
}

TypeAhead::~TypeAhead() {
    qApp->removeEventFilter(this);
}

void TypeAhead::begin() {
    ++m_busy;
}

void TypeAhead::end() {
    // The loop of the work left the window system's input in its queue: taken
    // in now, while the work still counts as running, its keys join the line
    // and its clicks are refused.
    QCoreApplication::processEvents();
    --m_busy;
    if (m_busy == 0 && !m_keys.empty()) {
        handOnLater();
    }
}

bool TypeAhead::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
            if (std::find(m_handing.begin(), m_handing.end(), event) != m_handing.end()) {
                m_checkingOurs = false;
                return false;
            }
            if (m_busy == 0 && m_keys.empty()) {
                if (!goneWindow(watched)) {
                    return false;
                }
                // The window system still hands keys to an open list that an
                // earlier key has closed: they go on at once, in their
                // order, to the focus of the window the list belongs to.
                const std::unique_ptr<QEvent> key(event->clone());
                handOn(*key, focusNow(windowOnScreen(watched)));
                return true;
            }
            // Behind keys that wait, a key waits too, or it would overtake them.
            m_keys.push_back({std::unique_ptr<QEvent>(event->clone()), windowOnScreen(watched)});
            if (m_busy == 0) {
                handOnLater();
            }
            return true;
        case QEvent::ShortcutOverride:
            // Asked again when its key goes on; never of a list already closed,
            // which would take its item once more.
            return !m_checkingOurs &&
                   (m_busy > 0 || !m_keys.empty() || goneWindow(watched) ||
                    (watched->isWidgetType() && !static_cast<QWidget*>(watched)->isVisible()));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::NativeGesture:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return m_busy > 0;
        case QEvent::Close:
            // Refused, not merely passed over: a close event left accepted
            // closes its window all the same.
            if (m_busy > 0 && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->isWindow()) {
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
    }
}

void TypeAhead::handOnLater() {
    if (m_turnPosted) {
        return;
    }
    m_turnPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_turnPosted = false;
            handOn();
        },
        Qt::QueuedConnection);
}

void TypeAhead::handOn() {
    // Work that a key starts takes the rest of the line along: its end
    // hands them on.
    while (m_busy == 0 && !m_keys.empty()) {
        const std::unique_ptr<QEvent> key = std::move(m_keys.front().key);
        QWidget* target = focusNow(m_keys.front().window);
        m_keys.pop_front();
        if (!m_keys.empty()) {
            handOnLater();
        }
        handOn(*key, target);
    }
}

void TypeAhead::handOn(QEvent& key, QWidget* target) {
    if (target == nullptr) {
        return;  // nothing of the program takes keys now: as the system drops them
    }
    key.setAccepted(true);
    m_handing.push_back(&key);
    m_checkingOurs = true;
    QCoreApplication::sendEvent(target, &key);
    m_checkingOurs = false;
    m_handing.pop_back();
}

}  // namespace ui
