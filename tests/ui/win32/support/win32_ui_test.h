#pragma once

#include "game_finder.h"
#include "scripted_answers.h"
#include "test_files.h"
#include "vehicle_source.h"
#include "win32_desktop.h"
#include "win32_window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// The real Win32 desktop with the user's answers scripted: the windows are the
// renderer's own, made and driven as Win32 windows, while every box and picker
// is answered from the script without ever opening, so no test can wait on one.
class ScriptedDesktop final : public ui::win32::Win32Desktop, public ScriptedAnswers {
  public:
    ScriptedDesktop();

    wizard::BoxAnswer showMessage(wizard::Window& owner, const wizard::Message& message) override;
    std::optional<std::string> pickFolder(wizard::Window& owner, const std::string& prompt,
                                          const std::string& startFolder) override;
    std::optional<core::Rgb> chooseColour(wizard::Window& owner, core::Rgb initial,
                                          const std::vector<core::Rgb>& atHand) override;
    void endProgramNow() override { m_ended = true; }
    // The picture's background work is done in place, so that a test sees
    // the picture of what it did at once, unless a test of that work itself
    // sets `realBackground`.
    void inBackground(wizard::BackgroundJob job) override {
        if (realBackground) {
            ui::win32::Win32Desktop::inBackground(std::move(job));
        } else {
            job.work();
            job.done();
        }
    }
    bool realBackground = false;

    // Runs `meanwhile` first, on the work's own thread, when it is set.
    void whileBusy(wizard::Window& owner, const std::function<void()>& work) override;

    // What the player does while the program works: run as each work starts,
    // with the windows' thread inside whileBusy.
    std::function<void()> meanwhile;

    bool programEnded() const { return m_ended; }
    // The window each box would have belonged to, in order.
    const std::vector<HWND>& boxOwners() const { return m_boxOwners; }

  private:
    std::vector<HWND> m_boxOwners;
    bool m_ended = false;
};

// Each test runs the program in a program folder of its own with both vehicle
// lists in it; whatever window it leaves is destroyed with its desktop.
class Win32UiTest : public ::testing::Test {
  protected:
    Win32UiTest();
    ~Win32UiTest() override;

    std::string programFolder() const { return m_programFolder.text(); }
    fs::path programFile(const std::string& name) const { return m_programFolder.path() / name; }

    // Creates the welcome window, loads and shows it, as the program starts.
    ui::win32::Win32Window* startProgram(ui::win32::Win32Desktop& on);
    ui::win32::Win32Window* startProgram() { return startProgram(desktop); }
    // The paint shop reached from the welcome window with this game and the
    // folder typed into its box.
    ui::win32::Win32Window* openPaintShop(bool viceCity, const std::string& gameFolder);

    TempFolder m_programFolder;
    ScriptedDesktop desktop;
    // Where the picker looks for the games: nowhere, unless a test lays them out,
    // so that this machine's installs play no part.
    wizard::GamePlaces places;
    // Where the paint shop's picture takes its vehicles: the game's own files,
    // unless a test hands in its own.
    std::shared_ptr<wizard::VehicleSource> vehicles = wizard::gameVehicles();
    // Whether the welcome window offers San Andreas beside the seed's games.
    bool offerSanAndreas = false;
};

// Handles what is waiting in the thread's queue, as the program's loop would.
void settle();

// The control of a table row as the renderer made it; fails the test where it
// has none.
HWND control(const ui::win32::Win32Window* window, std::string_view name);
std::wstring windowText(HWND hwnd);
std::string text(HWND hwnd);

// What a user does, as the controls themselves report it.
// A press with the mouse (the button's own BM_CLICK).
void click(HWND button);
// Typing: the box's text replaced, which the box reports as a change.
void type(HWND box, const std::string& utf8);
// A pick of the item with that text, reported as the list reports one.
void pick(HWND list, const std::string& item);
// A key pressed and released on `target`, which has the focus first, through
// the program's loop. `extended` for a key that shares its code with another
// and is told apart by the extended-key flag, as the keypad's Enter.
void key(HWND target, UINT virtualKey, bool extended = false);

// Keys pressed as the keyboard presses them (SendInput): `keys` held down in
// turn, then let go in the other order, on the focused control of `window`,
// which is brought to the front first; the program's loop then takes them.
// The state of Shift and Ctrl is then the system's own, as the dialog
// manager reads it.
void typeKeys(HWND window, std::initializer_list<WORD> keys);

// The window of this thread that is a dialog box (a message box, the folder
// picker), or null.
HWND shownDialog();

// Answers the next dialog box of this thread from inside its modal loop: a
// thread timer gives the loop a turn, `answer` looks at the box and leaves it
// (returning true) or acts and asks for another turn (false). Not a timeout:
// it waits as long as the box is not there.
class DialogAnswerer {
  public:
    explicit DialogAnswerer(std::function<bool(HWND box, int turn)> answer);
    ~DialogAnswerer();
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    // The boxes it has seen.
    int answered() const { return m_answered; }

  private:
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD);

    std::function<bool(HWND, int)> m_answer;
    UINT_PTR m_timer = 0;
    int m_turn = 0;
    int m_answered = 0;
};

// The children of a dialog box of a class, by their texts.
std::vector<HWND> childrenOfClass(HWND parent, const wchar_t* className);

}  // namespace test
