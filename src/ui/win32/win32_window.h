#pragma once

#include "control_plan.h"
#include "window.h"

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui::win32 {

class Win32Desktop;

// One wizard window as a top-level Win32 window with native controls made from
// its table. It decides nothing: the user's doings go to the wizard, and the
// wizard's state comes back through sync().
class Win32Window {
  public:
    static constexpr const wchar_t* kClassName = L"carpaint.window";
    // Posted to a closed window: it is destroyed once the handler that closed
    // it has returned.
    static constexpr UINT kDestroyLater = WM_APP + 1;
    // Posted once the window is on screen: its tooltips are made then.
    static constexpr UINT kMakeTools = WM_APP + 2;

    Win32Window(Win32Desktop& desktop, std::unique_ptr<wizard::Window> window);
    ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Makes the window and its controls, hidden; false when the system refused.
    bool create();
    void showCentred();
    // Hidden at once, destroyed later.
    void closeFromWizard();

    HWND hwnd() const { return m_hwnd; }
    // The tooltips of the controls.
    HWND tooltip() const { return m_tooltip; }
    wizard::Window& window() { return *m_window; }
    const wizard::Window& window() const { return *m_window; }
    UINT dpi() const { return m_dpi; }
    // The native control of a table row, or null where the row has none.
    HWND control(std::string_view name) const;
    // Draws the control's state as the wizard has it now.
    void sync(std::string_view control);

  private:
    struct Control {
        PlannedControl plan;
        HWND hwnd = nullptr;
        HFONT font = nullptr;  // its own, when the window's does not fit it
        // A VehiclePicture's copy of the wizard's image, blitted when it paints.
        HBITMAP picture = nullptr;
        SIZE pictureSize{};
        // A List's items as they were put in it, in order.
        std::vector<std::string> items;
    };

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK pictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK optionProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR self);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handlePicture(Control& control, UINT message, WPARAM wParam, LPARAM lParam);
    // The wizard's image of a VehiclePicture into its DIB section.
    void syncPicture(Control& control);
    void paintPicture(const Control& control, HDC dc);
    // Tells the wizard the size of every picture in pixels at the window's DPI.
    void tellPictureSizes();
    // A press on a colour chip, which comes to the window itself.
    bool pressChipAt(POINT point);
    void makeControls();
    void placeControls();
    void applyFonts();
    void fitListHeight(const Control& control);
    // Moves the window to `x`, `y` with the table's client size at its DPI.
    void placeWindow(int x, int y);
    bool captionFits(HDC dc, HFONT font, const Control& control) const;
    void makeTools();
    void addTools(const Control& control);
    void placeTools();
    void syncRow(std::size_t row);
    void command(int id, int code);
    void drawBanner(const DRAWITEMSTRUCT& item);
    void drawLabel(const Control& control, const DRAWITEMSTRUCT& item);
    // A list item: its swatch, when the list has swatches, then its text.
    void drawListItem(const Control& control, const DRAWITEMSTRUCT& item);
    int listItemHeight() const;
    // One tooltip a chip, in front of the control's own, which shows between them.
    void placeChipTools(const Control& control);
    Control* byId(int id);
    Control* byHwnd(HWND hwnd);
    // The client size of the table at the window's DPI, as a window rect.
    RECT windowRect(int x, int y) const;

    Win32Desktop& m_desktop;
    std::unique_ptr<wizard::Window> m_window;
    HWND m_hwnd = nullptr;
    HWND m_tooltip = nullptr;
    HWND m_lastFocus = nullptr;
    HFONT m_font = nullptr;
    UINT m_dpi = 96;
    std::vector<Control> m_controls;
    bool m_syncing = false;  // our own changes of a control's text are no user's edit
    bool m_closing = false;
    int m_focusing = 0;           // an option is taking the focus
    std::size_t m_chipTools = 0;  // chip tooltips now in the tooltip window
};

}  // namespace ui::win32
