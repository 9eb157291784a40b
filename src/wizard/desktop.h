#pragma once

#include "game_colour_file.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wizard {

class Window;

enum class BoxIcon { Question, Warning, Error, Information };
enum class BoxButtons { Ok, YesNo };  // the first button is the default
enum class BoxAnswer { Ok, Yes, No };

struct Message {
    std::string prompt;
    std::string title;
    BoxIcon icon = BoxIcon::Information;
    BoxButtons buttons = BoxButtons::Ok;
    // Yes asks for administrator rights: it carries the shield where the system draws one.
    bool yesNeedsAdministrator = false;
    friend bool operator==(const Message&, const Message&) = default;
};

// How a run of this program with administrator rights went.
struct ElevatedRun {
    enum class Outcome {
        Finished,     // it ran and ended with `exitCode`
        Refused,      // the user said no to the system's question
        Failed,       // it could not be started, or waited for
        Unavailable,  // the system has no such thing
    };
    Outcome outcome = Outcome::Unavailable;
    int exitCode = 0;
};

// Work that runs while the windows go on taking input (Desktop::inBackground).
struct BackgroundJob {
    std::function<void()> work;  // off the window's thread: it touches no window
    std::function<void()> done;  // on the window's thread, once `work` has ended
    // On the window's thread too, should `work` not have ended after
    // `slowAfter`: to say that it takes a while, where it does.
    std::chrono::milliseconds slowAfter{0};
    std::function<void()> slow;
};

// Everything the wizard's windows ask of the outside: a front end that draws
// them, the system's boxes and folder picker, and the end of the program. Tests
// hand in one that answers in place of the user.
class Desktop {
  public:
    virtual ~Desktop() = default;

    // The state of one control of `window` has changed: draw it anew.
    virtual void controlChanged(Window& window, std::string_view control) = 0;
    // A modal box owned by the window on screen; the answer of its buttons.
    virtual BoxAnswer showMessage(Window& owner, const Message& message) = 0;
    // A modal picker of folders titled with `prompt`, opened with `startFolder`
    // selected (when not empty): the full path of the confirmed folder, or
    // nothing on cancel.
    virtual std::optional<std::string> pickFolder(Window& owner, const std::string& prompt,
                                                  const std::string& startFolder) = 0;
    // A modal chooser of colours owned by `owner`, as the system has one,
    // opened on `initial`, with `atHand` in its slots of the user's own
    // colours, as many as it has: the colour confirmed, or nothing on cancel.
    // Keys typed while it comes up go to it, as to any modal box.
    virtual std::optional<core::Rgb> chooseColour(Window& owner, core::Rgb initial,
                                                  const std::vector<core::Rgb>& atHand) = 0;
    // Runs `work`, which touches no window, off the windows' thread, and
    // returns once it is done. Meanwhile the windows stay drawn under the busy
    // cursor, and `owner` (else the window on screen, while `owner` is not yet)
    // is disabled: a click on any window is refused as the system refuses one
    // on a disabled window, so nothing can start the work a second time, and
    // no window can be closed. Keys typed meanwhile are neither lost nor
    // repeated: they wait, and once the window takes input again they go in
    // their order to whatever has the focus then, as the system's type-ahead
    // does, never before this call has returned. The focus comes back to the
    // control that had it. Here, in place.
    virtual void whileBusy(Window& owner, const std::function<void()>& work) {
        static_cast<void>(owner);
        work();
    }
    // Runs the job's `work` off the window's thread, then its `done` on it.
    // The jobs of every window run one at a time, in the order given, on one
    // thread of their own, while the windows take input as ever. Here, all
    // at once.
    virtual void inBackground(BackgroundJob job) {
        job.work();
        job.done();
    }
    // Takes the window over and shows it, centred, without waiting.
    virtual void openWindow(std::unique_ptr<Window> window) = 0;
    // `window` has run its Unload and goes: take it off the screen. It is
    // destroyed only once the handler that closed it has returned; the program
    // ends when no window is left.
    virtual void closeWindow(Window& window) = 0;
    // Ends the program at once: no window closes, nothing is saved. A test's
    // desktop only records it, so callers stop by themselves after calling it.
    virtual void endProgramNow() = 0;

    // Whether runElevated can run anything here: the system asks the user for
    // administrator rights (Windows).
    virtual bool canRunElevated() const { return false; }
    // Runs this program again, with administrator rights once the system has
    // asked the user for them, with `arguments`, and waits for it to end.
    virtual ElevatedRun runElevated(Window& owner, const std::vector<std::string>& arguments) {
        (void)owner;
        (void)arguments;
        return {};
    }
};

}  // namespace wizard
