#pragma once

#include "desktop.h"
#include "job_queue.h"

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui::win32 {

class Win32Window;

// The wizard's desktop on Windows: each wizard window becomes a Win32Window,
// boxes are the system's message boxes, the picker the shell's. Tests override
// the boxes, the picker and the end of the program, and keep the windows real.
class Win32Desktop : public wizard::Desktop {
  public:
    explicit Win32Desktop(HINSTANCE instance);
    ~Win32Desktop() override;
    Win32Desktop(const Win32Desktop&) = delete;
    Win32Desktop& operator=(const Win32Desktop&) = delete;

    void controlChanged(wizard::Window& window, std::string_view control) override;
    wizard::BoxAnswer showMessage(wizard::Window& owner, const wizard::Message& message) override;
    std::optional<std::string> pickFolder(wizard::Window& owner, const std::string& prompt,
                                          const std::string& startFolder) override;
    std::optional<core::Rgb> chooseColour(wizard::Window& owner, core::Rgb initial,
                                          const std::vector<core::Rgb>& atHand) override;
    void whileBusy(wizard::Window& owner, const std::function<void()>& work) override;
    void inBackground(wizard::BackgroundJob job) override;
    // Returns once the background work asked for so far has ended and its
    // results wait in the queue: for the tests, which then pump them.
    void waitForBackgroundWork();
    void openWindow(std::unique_ptr<wizard::Window> window) override;
    void closeWindow(wizard::Window& window) override;
    void endProgramNow() override;
    bool canRunElevated() const override { return true; }
    wizard::ElevatedRun runElevated(wizard::Window& owner,
                                    const std::vector<std::string>& arguments) override;
    // The program runElevated starts: this one, unless a test names carpaint.exe.
    void setElevatedProgram(std::wstring program) { m_elevatedProgram = std::move(program); }

    // Runs the message loop until the last window has gone.
    int run();
    // Handles the messages waiting now, as the loop would, and returns.
    void pump();

    HINSTANCE instance() const { return m_instance; }
    // The window drawing `window`, or null while it is not on screen.
    Win32Window* find(const wizard::Window& window) const;
    // The open window of that table name, or null.
    Win32Window* find(std::string_view name) const;
    // The window a box of `owner` belongs to: its own once shown, else the
    // window the user is looking at.
    HWND boxOwner(const wizard::Window& owner) const;
    // The banner, loaded from the resources the first time it is drawn.
    HBITMAP banner();
    // Work is under way (whileBusy): the windows show the busy cursor.
    bool busy() const { return m_busy > 0; }
    // Called by a window as it is destroyed.
    void forget(Win32Window* window);

  private:
    bool dispatchToDialog(MSG& message);

    HINSTANCE m_instance;
    // Where the background work's results come back to this thread: a window
    // for messages only, made with the desktop.
    HWND m_results = nullptr;
    std::unique_ptr<wizard::JobQueue> m_jobs;  // started with the first job
    // A job's `slow`, by its timer on the results' window, with whether the
    // job has ended first.
    struct Slow {
        std::shared_ptr<bool> ended;
        std::function<void()> slow;
    };
    std::map<UINT_PTR, Slow> m_slow;
    UINT_PTR m_lastTimer = 0;
    static LRESULT CALLBACK resultsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    std::vector<std::unique_ptr<Win32Window>> m_windows;
    HBITMAP m_banner = nullptr;
    bool m_bannerTried = false;
    bool m_comTried = false;  // COM starts with the first folder picker
    bool m_comReady = false;
    int m_busy = 0;  // whileBusy calls under way
    std::wstring m_elevatedProgram;
};

}  // namespace ui::win32
