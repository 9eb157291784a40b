#pragma once

#include "desktop.h"
#include "vehicle_picture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wizard {

// What a control is; each front end has its own native control for each kind.
enum class Kind {
    Picture,  // the banner, stretched to its box
    Label,    // a static text
    TextBox,  // a single-line edit box
    Button,   // a command button; Enter presses it while it has the focus
    Option,   // an option drawn as a push button that stays pressed, one group per window
    List,     // a drop-down list that takes no typing
    Summary,  // a read-only multi-line text with a vertical scroll bar
    Line,     // a one-pixel horizontal line in a system colour
    Frame,    // an invisible frame that holds other controls
    // A row of two-tone chips, main colour over second colour, each with its
    // own tooltip; it takes no focus, and a click on a chip is told.
    ColourChips,
    // A picture drawn by the wizard into an image of the control's own pixel
    // size, which the front end tells it; where there is no picture, a text in
    // its place. It takes the focus, the arrow keys and a drag of the mouse.
    VehiclePicture,
};

enum class Align { Left, Centre };
// The greeting has a font of its own; every other control the interface font.
enum class FontRole { Interface, Greeting };
enum class LineColour { None, InactiveTitleBar, WindowBackground };

// Places in twips, 1440 to the inch, from the top left of the client area or of
// the frame that holds the control. A line's height is 0: it is one pixel.
struct Box {
    int left;
    int top;
    int width;
    int height;
    friend bool operator==(const Box&, const Box&) = default;
};

// One row of a window's control table.
struct ControlRow {
    const char* name;
    Kind kind;
    const char* caption;  // the text shown at start
    const char* tooltip;
    Box box;
    int tabIndex;  // place in the tab order; -1 for controls that Tab never reaches
    bool enabled = true;
    bool visible = true;
    const char* frame = nullptr;  // the frame that holds it
    Align align = Align::Left;
    bool wraps = false;  // a paragraph, wrapped in its box
    FontRole font = FontRole::Interface;
    LineColour lineColour = LineColour::None;
    bool checked = false;  // an option pressed at start
};

struct WindowTable {
    const char* name;
    const char* title;
    int width;   // client area, twips
    int height;  // client area, twips
    std::span<const ControlRow> controls;
    const char* focus;  // the control that has the focus when the window shows
};

// A colour of the game's palette, as a swatch or a chip shows it.
struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// What a list's item shows before its text: nothing (no colours), one colour,
// or a strip of a shade group's colours from left to right, in equal parts.
using Swatch = std::vector<Colour>;

// One of a vehicle's colour variants: the top half of the chip is the main
// colour, the bottom half the second one; nothing where the palette has no
// colour for the number.
struct ColourChip {
    std::optional<Colour> main;
    std::optional<Colour> second;
    std::string tooltip;  // the pair's numbers
    // A four-colour variant's colours 3 and 4: the chip is then four bands,
    // top to bottom, one for each colour.
    std::vector<std::optional<Colour>> more = {};
    friend bool operator==(const ColourChip&, const ColourChip&) = default;
};

// A ColourChips control's chips stand from its left edge, left to right, each
// as high as the control: the places every renderer draws them at, in twips.
inline constexpr int kChipWidth = 180;
inline constexpr int kChipSpacing = 15;

// A chip's colours in the order its bands stand, top to bottom, each band an
// equal part of its height.
inline std::vector<std::optional<Colour>> chipBands(const ColourChip& chip) {
    std::vector<std::optional<Colour>> bands{chip.main, chip.second};
    bands.insert(bands.end(), chip.more.begin(), chip.more.end());
    return bands;
}

// What a control shows now.
struct ControlState {
    std::string text;                // caption or text; a list's is its picked item's
    std::vector<std::string> items;  // a list's items
    int selected = -1;               // a list's picked item, -1 for none
    bool enabled = true;
    bool visible = true;
    bool checked = false;  // an option
    // A list's: one for each item from the first, or none at all when the
    // palette is not known; items past the end have none.
    std::vector<Swatch> swatches;
    std::vector<ColourChip> chips;  // a ColourChips control's, left to right
    // A VehiclePicture's image, as large as the front end said; empty while
    // there is none, and then its text shows in its place.
    render::Image picture;
};

// The arrow keys that a VehiclePicture takes.
enum class Arrow { Left, Right };

// What the windows do beyond drawing, and at which pace. Work done at once
// runs on the window's thread from what the window holds: every key and click
// is handled as it comes. Long work runs off that thread while the window
// waits for it disabled, with the busy cursor (Desktop::whileBusy), so that
// nothing can start it twice; keys typed meanwhile wait for it. Background
// work runs off the thread while the window goes on taking input, and its
// result is shown when it comes, the last one asked for winning. This is the
// one place that decides which is which.
enum class Work {
    PickVehicle,      // its pairs, from what the paint shop holds
    PickColour,       // a colour or a shade and its swatches
    ShowPicture,      // the vehicle read from the game's files and drawn
    FindGames,        // the finder looks through libraries and prefixes
    CheckGameFolder,  // the file the game reads, on what may be a network drive
    ReadColourFile,   // the palette and every vehicle's pairs, once per paint shop
    FindModLoader,    // the mods' colour files looked through before a repaint
    Repaint,          // the colour file copied whole, flushed and renamed
    FindOriginal,     // the kept original read whole against its record
    WayBack,          // the kept original copied back
};
enum class Pace { AtOnce, Long, Background };
constexpr Pace paceOf(Work work) {
    switch (work) {
        case Work::PickVehicle:
        case Work::PickColour:
            return Pace::AtOnce;
        case Work::ShowPicture:
            return Pace::Background;
        case Work::FindGames:
        case Work::CheckGameFolder:
        case Work::ReadColourFile:
        case Work::FindModLoader:
        case Work::Repaint:
        case Work::FindOriginal:
        case Work::WayBack:
            break;
    }
    return Pace::Long;
}

// A window of the wizard without a toolkit: its control table, the state of
// every control, and the events a front end forwards. Every change of state is
// told to the desktop, which draws it.
class Window {
  public:
    Window(Desktop& desktop, const WindowTable& def);
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const WindowTable& table() const { return m_table; }
    const char* name() const { return m_table.name; }
    const ControlRow& control(std::string_view name) const;
    const ControlState& state(std::string_view name) const;
    const ControlState& state(std::size_t row) const { return m_states[row]; }
    // What the control shows: a list's picked item, else its text.
    const std::string& text(std::string_view name) const { return state(name).text; }
    bool isOpen() const { return m_open; }

    // The user's doings, forwarded by the front end.
    // A button's press; an option's press, which selects it, and runs its Click
    // only when it was not selected already.
    void click(std::string_view control);
    // A pick of the list's item at `row` with the mouse or the keyboard.
    void pick(std::string_view control, int row);
    // The user has changed the text of a text box.
    void edit(std::string_view control, std::string text);
    // The title bar's close box: the window closes without asking.
    void closeByUser();
    // A press of the mouse on chip `chip` of a ColourChips control.
    void pressChip(std::string_view control, std::size_t chip);
    // A VehiclePicture's size in the screen's pixels now: at the start, and
    // whenever the window's DPI changes.
    void sizePicture(std::string_view control, int width, int height);
    // The mouse on a VehiclePicture, in its pixels: pressed, moved while
    // held, let go (or its capture lost).
    void pressPicture(std::string_view control, int x, int y);
    void dragPicture(std::string_view control, int x, int y);
    void releasePicture(std::string_view control);
    // An arrow key while the VehiclePicture has the focus.
    void arrowKey(std::string_view control, Arrow arrow);

  protected:
    virtual void onClick(std::string_view /*control*/) {}
    virtual void onPick(std::string_view /*control*/) {}
    virtual void Unload() {}
    virtual void onChipPress(std::string_view /*control*/, std::size_t /*chip*/) {}
    virtual void onPictureSize(std::string_view /*control*/, int /*width*/, int /*height*/) {}
    virtual void onPicturePress(std::string_view /*control*/, int /*x*/, int /*y*/) {}
    virtual void onPictureDrag(std::string_view /*control*/, int /*x*/, int /*y*/) {}
    virtual void onPictureRelease(std::string_view /*control*/) {}
    virtual void onArrowKey(std::string_view /*control*/, Arrow /*arrow*/) {}

    Desktop& desktop() { return m_desktop; }
    // Does `job` at once or as long work, as paceOf says of `work`.
    void perform(Work work, const std::function<void()>& job);
    // Background work: the job's `done` and `slow` run only while the window
    // is still there.
    void performInBackground(Work work, BackgroundJob job);
    // Runs Unload, then the window goes.
    void close();

    void setText(std::string_view control, std::string text);
    void setEnabled(std::string_view control, bool enabled);
    void setVisible(std::string_view control, bool visible);
    void setChecked(std::string_view control, bool checked);
    // Empties a list, which leaves nothing picked and its text empty.
    void clearItems(std::string_view control);
    // Adds items and leaves the pick as it was.
    void addItems(std::string_view control, const std::vector<std::string>& items);
    void addItem(std::string_view control, const std::string& item);
    // Shows the list's item at `row` as picked, as the program itself picks
    // it: no Click runs.
    void select(std::string_view control, int row);
    void setSwatches(std::string_view control, std::vector<Swatch> swatches);
    void setChips(std::string_view control, std::vector<ColourChip> chips);
    // A VehiclePicture's image, or (when `picture` is empty) the text in its place.
    void setPicture(std::string_view control, render::Image picture, std::string text);
    bool checked(std::string_view control) const { return state(control).checked; }
    bool enabled(std::string_view control) const { return state(control).enabled; }

  private:
    // Open, and the control shown and enabled: only then does it take the user's doings.
    bool takesInput(std::string_view control) const;
    std::size_t row(std::string_view name) const;
    ControlState& mutableState(std::string_view name) { return m_states[row(name)]; }
    void changed(std::string_view control) { m_desktop.controlChanged(*this, control); }

    Desktop& m_desktop;
    const WindowTable& m_table;
    std::vector<ControlState> m_states;  // one a row of the table
    bool m_open = true;
    // Held while the window lives: background work that ends later finds it gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace wizard
