#include "system_desktop.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include <cstdlib>

#ifdef Q_OS_WIN
#include <shlobj.h>
#include <windows.h>
#endif

namespace ui {

namespace {

QMessageBox::Icon toQt(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Question:
            return QMessageBox::Question;
        case BoxIcon::Warning:
            return QMessageBox::Warning;
        case BoxIcon::Error:
            return QMessageBox::Critical;
        case BoxIcon::Information:
            break;
    }
    return QMessageBox::Information;
}

#ifdef Q_OS_WIN
// The shell's own picker, as Windows users know it. The path crosses the call in
// the ANSI code page.
std::optional<QString> shellPickFolder(WId owner, const QString& prompt) {
    const QByteArray title = prompt.toLocal8Bit();
    BROWSEINFOA info{};
    info.hwndOwner = reinterpret_cast<HWND>(owner);
    info.lpszTitle = title.constData();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE item = SHBrowseForFolderA(&info);
    if (item == nullptr) {
        return std::nullopt;
    }
    char path[MAX_PATH] = {};
    SHGetPathFromIDListA(item, path);
    CoTaskMemFree(item);
    return QString::fromLocal8Bit(path);
}
#endif

}  // namespace

BoxAnswer SystemDesktop::showMessage(QWidget* owner, const Message& message) {
    // A window still hidden (the paint shop while it loads) cannot place a box:
    // the window the user is looking at owns it then.
    QWidget* parent = owner != nullptr && owner->isVisible() ? owner : QApplication::activeWindow();
    QMessageBox box(toQt(message.icon), message.title, message.prompt, QMessageBox::NoButton,
                    parent);
    if (message.buttons == BoxButtons::YesNo) {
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
            return BoxAnswer::Yes;
        case QMessageBox::No:
            return BoxAnswer::No;
        default:
            return BoxAnswer::Ok;
    }
}

std::optional<QString> SystemDesktop::pickFolder(WId owner, const QString& prompt) {
#ifdef Q_OS_WIN
    return shellPickFolder(owner, prompt);
#else
    // Nothing is preselected: the picker starts from the user's home, not from
    // wherever the program happened to be started.
    const QString folder = QFileDialog::getExistingDirectory(
        QWidget::find(owner), prompt, QDir::homePath(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return folder;
#endif
}

void SystemDesktop::endProgramNow() {
    std::_Exit(EXIT_FAILURE);
}

}  // namespace ui
