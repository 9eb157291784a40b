#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <memory>
#include <vector>

class QEvent;

namespace ui {

// The player's input while the program works, kept as the system's type-ahead
// keeps it: the keys wait and then go on in their order, each to whatever has
// the focus as it goes; clicks, wheel turns and touches of that time are
// refused, and no window closes. So do keys that reach a window already gone,
// as an open list is once a key has closed it. Qt's own exclusion of input holds it in the
// window system's queue, but what it holds lands all at once when the next
// loop runs, the clicks too, wherever that loop is.
class TypeAhead final : public QObject {
  public:
    TypeAhead();
    ~TypeAhead() override;
    TypeAhead(const TypeAhead&) = delete;
    TypeAhead& operator=(const TypeAhead&) = delete;

    // The work has started: from now on the keys wait.
    void begin();
    // The work is done, and its window still disabled: what the window system
    // has held back meanwhile is taken in, and the keys that waited go on once
    // the caller has returned to a loop.
    void end();

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Hands the waiting keys on, oldest first, while no work runs.
    void handOn();
    void handOnLater();
    // One key to `target` (none: the key goes nowhere, as the system drops it).
    void handOn(QEvent& key, QWidget* target);

    struct Waiting {
        std::unique_ptr<QEvent> key;
        QPointer<QWidget> window;  // the window on screen it was meant for
    };

    int m_busy = 0;
    std::deque<Waiting> m_keys;
    // The keys on their way now; one may open a loop (a box) in which the
    // next ones go on.
    std::vector<const QEvent*> m_handing;
    // The shortcut check that Qt makes before a key it is handed goes on.
    bool m_checkingOurs = false;
    bool m_turnPosted = false;
};

}  // namespace ui
