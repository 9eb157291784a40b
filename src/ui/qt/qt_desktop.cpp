#include "qt_desktop.h"

#include "job_queue.h"
#include "qt_window.h"
#include "type_ahead.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <cstdlib>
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
