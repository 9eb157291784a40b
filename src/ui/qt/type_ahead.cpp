#include "type_ahead.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

// Where a key goes now: the open list or menu, else the focused control, else
// the active window; never a window that a box blocks, whose keys the box takes.
QWidget* focusNow() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    }
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) {
        target = QApplication::activeWindow();
    }
    if (QWidget* modal = QApplication::activeModalWidget();
        modal != nullptr &&
        (target == nullptr || (target->window() != modal && !modal->isAncestorOf(target)))) {
        target = modal->focusWidget() != nullptr ? modal->focusWidget() : modal;
    }
    return target;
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
            // Behind keys that wait, a key waits too, or it would overtake them.
            if (m_busy == 0 && m_keys.empty()) {
                return false;
            }
            m_keys.emplace_back(event->clone());
            if (m_busy == 0) {
                handOnLater();
            }
            return true;
        case QEvent::ShortcutOverride:
            // Asked again when its key goes on.
            return !m_checkingOurs && (m_busy > 0 || !m_keys.empty());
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
            return m_busy > 0 && watched->isWidgetType() &&
                   static_cast<QWidget*>(watched)->isWindow();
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
        const std::unique_ptr<QEvent> key = std::move(m_keys.front());
        m_keys.pop_front();
        if (!m_keys.empty()) {
            handOnLater();
        }
        QWidget* target = focusNow();
        if (target == nullptr) {
            continue;  // nothing of the program takes keys now: as the system drops them
        }
        key->setAccepted(true);
        m_handing.push_back(key.get());
        m_checkingOurs = true;
        QCoreApplication::sendEvent(target, key.get());
        m_checkingOurs = false;
        m_handing.pop_back();
    }
}

}  // namespace ui
