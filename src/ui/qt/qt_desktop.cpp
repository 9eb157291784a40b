#include "qt_desktop.h"

#include "job_queue.h"
#include "qt_window.h"
#include "type_ahead.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <thread>

namespace ui {

namespace {

QMessageBox::Icon toQt(wizard::BoxIcon icon) {
    switch (icon) {
        case wizard::BoxIcon::Question:
            return QMessageBox::Question;
        case wizard::BoxIcon::Warning:
            return QMessageBox::Warning;
        case wizard::BoxIcon::Error:
            return QMessageBox::Critical;
        case wizard::BoxIcon::Information:
            break;
    }
    return QMessageBox::Information;
}

// While it lives, only `dialog` takes the player's input and no other window
// closes, as under a modal box: what Qt's modality does, save dropping keys.
class ModalTo final : public QObject {
  public:
    explicit ModalTo(QWidget* dialog) : m_dialog(dialog) { qApp->installEventFilter(this); }
    ~ModalTo() override { qApp->removeEventFilter(this); }
    ModalTo(const ModalTo&) = delete;
    ModalTo& operator=(const ModalTo&) = delete;

    bool holdingKeys = false;

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                // Keys that wait for the dialog are the type-ahead's; once
                // they go on, any that would reach another window go to the
                // dialog, which the window system may not have made active.
                if (holdingKeys || ofTheDialog(watched)) {
                    return false;
                }
                toTheDialog(*event);
                return true;
            case QEvent::ShortcutOverride:
                return !holdingKeys && !ofTheDialog(watched);
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
            case QEvent::DragEnter:
            case QEvent::Drop:
                return !ofTheDialog(watched);
            case QEvent::Close:
                // Refused, not merely passed over: an event left accepted closes.
                if (ofTheDialog(watched)) {
                    return false;
                }
                event->ignore();
                return true;
            default:
                return false;
        }
    }

  private:
    void toTheDialog(const QEvent& key) const {
        QWidget* focus = m_dialog->focusWidget();
        const std::unique_ptr<QEvent> copy(key.clone());
        QCoreApplication::sendEvent(focus != nullptr ? focus : m_dialog, copy.get());
    }

    bool ofTheDialog(QObject* watched) const {
        const QWidget* widget = nullptr;
        if (watched->isWidgetType()) {
            widget = static_cast<QWidget*>(watched);
        } else if (watched->isWindowType()) {
            return static_cast<QWindow*>(watched) == m_dialog->windowHandle() ||
                   static_cast<QWindow*>(watched)->transientParent() == m_dialog->windowHandle();
        } else {
            return true;  // not a window's input
        }
        // The dialog's own popups (a menu of its own) belong to it too.
        for (; widget != nullptr; widget = widget->parentWidget()) {
            if (widget == m_dialog) {
                return true;
            }
        }
        return false;
    }

    QWidget* m_dialog;
};

}  // namespace

// The keys are watched from the start: those that the window system hands to an
// open list already closed come before any work does.
QtDesktop::QtDesktop() : m_typeAhead(std::make_unique<TypeAhead>()) {}
QtDesktop::~QtDesktop() = default;

QtWindow* QtDesktop::widgetOf(const wizard::Window& window) const {
    const auto found = m_windows.find(&window);
    return found == m_windows.end() ? nullptr : found->second.data();
}

QWidget* QtDesktop::boxParent(const wizard::Window& owner) const {
    QtWindow* widget = widgetOf(owner);
    if (widget != nullptr && widget->isVisible()) {
        return widget;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    // No window is active while the system has yet to activate the one just
    // shown: the box still sits on a window of ours on screen, not loose.
    for (const auto& [window, shown] : m_windows) {
        if (!shown.isNull() && shown->isVisible()) {
            return shown.data();
        }
    }
    return nullptr;
}

void QtDesktop::controlChanged(wizard::Window& window, std::string_view control) {
    // A window not on screen yet draws all of its state when it is built.
    if (QtWindow* widget = widgetOf(window)) {
        widget->sync(control);
    }
}

wizard::BoxAnswer QtDesktop::showMessage(wizard::Window& owner, const wizard::Message& message) {
    QMessageBox box(toQt(message.icon), QString::fromStdString(message.title),
                    QString::fromStdString(message.prompt), QMessageBox::NoButton,
                    boxParent(owner));
    if (message.buttons == wizard::BoxButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    box.setWindowModality(Qt::ApplicationModal);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return wizard::BoxAnswer::Yes;
        case QMessageBox::No:
            return wizard::BoxAnswer::No;
        default:
            return wizard::BoxAnswer::Ok;
    }
}

std::optional<std::string> QtDesktop::pickFolder(wizard::Window& owner, const std::string& prompt,
                                                 const std::string& startFolder) {
    // Without a folder to offer the picker starts from the user's home, not from
    // wherever the program happened to be started.
    const QString start =
        startFolder.empty() ? QDir::homePath() : QString::fromStdString(startFolder);
    const QString folder = QFileDialog::getExistingDirectory(
        widgetOf(owner), QString::fromStdString(prompt), start,
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return folder.toStdString();
}

std::optional<core::Rgb> QtDesktop::chooseColour(wizard::Window& owner, core::Rgb initial,
                                                 const std::vector<core::Rgb>& atHand) {
    // Qt keeps one set of the user's own colours for every dialog, and saves
    // it for the user's other Qt programs: the colours at hand take its slots
    // for this one choice only, and the user's own come back afterwards.
    std::array<QColor, 16> own;
    const int slots = std::min<int>(QColorDialog::customCount(), static_cast<int>(own.size()));
    for (int slot = 0; slot < slots; ++slot) {
        own[static_cast<std::size_t>(slot)] = QColorDialog::customColor(slot);
        const std::size_t at = static_cast<std::size_t>(slot);
        QColorDialog::setCustomColor(
            slot, at < atHand.size() ? QColor(atHand[at].red, atHand[at].green, atHand[at].blue)
                                     : QColor(Qt::white));
    }
    // Qt's own dialog: the system's (GTK's, for one) takes no colours at hand.
    QColorDialog dialog(QColor(initial.red, initial.green, initial.blue), boxParent(owner));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Modal as the system's chooser is, but not by Qt's modality: Qt drops
    // every key that reaches a window a modal one blocks, and the keys typed
    // after the press that opens it reach the paint shop until the window
    // system has given the dialog the keyboard. They wait until then, as
    // keys wait for work, and go to the dialog; meanwhile and afterwards the
    // other windows take no input and cannot be closed.
    ModalTo modal(&dialog);
    modal.holdingKeys = true;
    m_typeAhead->begin();
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    {
        // Not a timeout of the dialog: a bound on a window system that never
        // says the keyboard is the dialog's, after which the keys go on anyway.
        QEventLoop coming;
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, &coming, &QEventLoop::quit);
        const auto focusCame = [&] {
            if (QGuiApplication::focusWindow() == dialog.windowHandle() || !dialog.isVisible()) {
                coming.quit();
            }
        };
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &coming, focusCame);
        bound.start(kKeyboardComesWithin);
        if (QGuiApplication::focusWindow() != dialog.windowHandle()) {
            coming.exec();
        }
    }
    m_typeAhead->end();
    modal.holdingKeys = false;
    if (dialog.isVisible()) {
        QEventLoop answered;
        QObject::connect(&dialog, &QDialog::finished, &answered, &QEventLoop::quit);
        answered.exec(QEventLoop::DialogExec);
    }
    const bool confirmed = dialog.result() == QDialog::Accepted;
    for (int slot = 0; slot < slots; ++slot) {
        QColorDialog::setCustomColor(slot, own[static_cast<std::size_t>(slot)]);
    }
    if (!confirmed) {
        return std::nullopt;
    }
    const QColor chosen = dialog.selectedColor().toRgb();
    return core::Rgb{static_cast<std::uint8_t>(chosen.red()),
                     static_cast<std::uint8_t>(chosen.green()),
                     static_cast<std::uint8_t>(chosen.blue())};
}

void QtDesktop::whileBusy(wizard::Window& owner, const std::function<void()>& work) {
    const QPointer<QWidget> window = boxParent(owner);
    const QPointer<QWidget> focus = window != nullptr ? window->focusWidget() : nullptr;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_typeAhead->begin();
    // Work of a moment leaves its window as it was; longer, the window greys
    // as a disabled one, which lets no click and no key in. Keys and clicks
    // are held from the start either way.
    bool disabled = false;
    QTimer grey;
    grey.setSingleShot(true);
    QObject::connect(&grey, &QTimer::timeout, &grey, [&] {
        if (window != nullptr && window->isEnabled()) {
            window->setEnabled(false);
            disabled = true;
        }
    });
    grey.start(kGreyAfter);
    QEventLoop loop;
    std::thread worker([&] {
        work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The windows are drawn meanwhile; what the player does waits in the
    // window system's queue.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    grey.stop();
    m_typeAhead->end();
    if (disabled && window != nullptr) {
        window->setEnabled(true);
        // Disabled, the window lost its focus: the keys that waited go back
        // to the control that had it.
        if (focus != nullptr && focus->isEnabled() && focus->isVisible()) {
            focus->setFocus(Qt::OtherFocusReason);
        }
    }
    QApplication::restoreOverrideCursor();
}

namespace {

// One thread for every desktop's background work, as long as the program
// runs; its results are handed to the application's own thread.
wizard::JobQueue& jobs() {
    static wizard::JobQueue queue([](std::function<void()> done) {
        // Once the application has gone, so have the windows the result was for.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                application, [done = std::move(done)] { done(); }, Qt::QueuedConnection);
        }
    });
    return queue;
}

}  // namespace

void QtDesktop::inBackground(wizard::BackgroundJob job) {
    const auto ended = std::make_shared<bool>(false);
    if (job.slow) {
        QTimer::singleShot(job.slowAfter, qApp, [ended, slow = std::move(job.slow)] {
            if (!*ended) {
                slow();
            }
        });
    }
    jobs().add(std::move(job.work), [ended, done = std::move(job.done)] {
        *ended = true;
        done();
    });
}

void waitForBackgroundWork() {
    jobs().waitUntilIdle();
}

void QtDesktop::openWindow(std::unique_ptr<wizard::Window> window) {
    const wizard::Window* key = window.get();
    auto* widget = new QtWindow(std::move(window));
    m_windows[key] = widget;
    widget->showCentred();
}

void QtDesktop::closeWindow(wizard::Window& window) {
    // Qt deletes the window, and the wizard's with it, once the handler that
    // closed it has returned.
    if (QtWindow* widget = widgetOf(window)) {
        m_windows.erase(&window);
        widget->closeFromWizard();
    }
}

void QtDesktop::endProgramNow() {
    std::_Exit(EXIT_FAILURE);
}

}  // namespace ui
