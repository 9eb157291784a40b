#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace ui {

enum class BoxIcon { Question, Warning, Error, Information };
enum class BoxButtons { Ok, YesNo };  // the first button is the default
enum class BoxAnswer { Ok, Yes, No };

struct Message {
    QString prompt;
    QString title;
    BoxIcon icon = BoxIcon::Information;
    BoxButtons buttons = BoxButtons::Ok;
    friend bool operator==(const Message&, const Message&) = default;
};

// Everything a window asks of the desktop beyond its own widgets: modal boxes,
// the folder picker and ending the program on the spot. Handed to the windows
// at construction, so tests can answer in place of the user.
class Desktop {
  public:
    virtual ~Desktop() = default;

    virtual BoxAnswer showMessage(QWidget* owner, const Message& message) = 0;
    // A modal picker of file-system folders owned by the native window `owner`,
    // titled with `prompt`. The full path of the confirmed folder, or nothing on
    // cancel.
    virtual std::optional<QString> pickFolder(WId owner, const QString& prompt) = 0;
    // Ends the program at once: no window closes, nothing is saved. A test's
    // desktop only records it, so callers stop by themselves after calling it.
    virtual void endProgramNow() = 0;
};

}  // namespace ui
