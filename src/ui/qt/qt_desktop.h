#pragma once

#include "desktop.h"

#include <QPointer>

#include <chrono>
#include <map>
#include <memory>

class QWidget;

namespace ui {

class QtWindow;
class TypeAhead;

// The wizard's desktop in Qt: each wizard window becomes a QtWindow, boxes are
// Qt's message boxes, the picker Qt's folder dialog. Tests override the boxes,
// the picker and the end of the program and keep the windows real.
class QtDesktop : public wizard::Desktop {
  public:
    // Made once the application is there: it watches the keys from the start.
    QtDesktop();
    ~QtDesktop() override;
    QtDesktop(const QtDesktop&) = delete;
    QtDesktop& operator=(const QtDesktop&) = delete;

    // How long work runs before its window greys as disabled.
    static constexpr std::chrono::milliseconds kGreyAfter{150};
    // The longest the keys typed as the colour chooser comes up wait for it to
    // have the keyboard.
    static constexpr std::chrono::milliseconds kKeyboardComesWithin{2000};

    void controlChanged(wizard::Window& window, std::string_view control) override;
    wizard::BoxAnswer showMessage(wizard::Window& owner, const wizard::Message& message) override;
    std::optional<std::string> pickFolder(wizard::Window& owner, const std::string& prompt,
                                          const std::string& startFolder) override;
    std::optional<core::Rgb> chooseColour(wizard::Window& owner, core::Rgb initial,
                                          const std::vector<core::Rgb>& atHand) override;
    void whileBusy(wizard::Window& owner, const std::function<void()>& work) override;
    void inBackground(wizard::BackgroundJob job) override;
    void openWindow(std::unique_ptr<wizard::Window> window) override;
    void closeWindow(wizard::Window& window) override;
    void endProgramNow() override;

    // The Qt window that draws `window`; null while it is not on screen (the
    // paint shop while it loads).
    QtWindow* widgetOf(const wizard::Window& window) const;
    // The window a box of `owner` belongs to: its own once shown, else the
    // window the user is looking at, else one of ours on screen.
    QWidget* boxParent(const wizard::Window& owner) const;

  private:
    std::map<const wizard::Window*, QPointer<QtWindow>> m_windows;
    std::unique_ptr<TypeAhead> m_typeAhead;
};

// Returns once the background work asked for so far has ended, and its
// results are waiting in the event queue: for the tests, which then handle
// them as the program's loop would.
void waitForBackgroundWork();

}  // namespace ui
