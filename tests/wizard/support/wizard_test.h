#pragma once

#include "game_finder.h"
#include "headless_desktop.h"
#include "test_files.h"
#include "vehicle_source.h"
#include "window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {

// Each test runs the wizard in a program folder of its own with both vehicle
// lists in it, and ends with every window gone unless the program was ended.
class WizardTest : public ::testing::Test {
  protected:
    WizardTest();
    void TearDown() override;

    std::string programFolder() const { return m_programFolder.text(); }
    fs::path programFile(const std::string& name) const { return m_programFolder.path() / name; }

    // Creates the welcome window, loads and shows it, as the program starts.
    wizard::Window& startProgram();
    // The paint shop reached from the welcome window with this game and folder;
    // null when it did not open.
    wizard::Window* openPaintShop(bool viceCity, const std::string& gameFolder);

    HeadlessDesktop desktop;
    // Where the welcome window looks for the games: nowhere, unless a test
    // points it into a tree of its own.
    wizard::GamePlaces places;
    // Where the paint shop's picture takes its vehicles: the game's own files,
    // unless a test hands in its own.
    std::shared_ptr<wizard::VehicleSource> vehicles = wizard::gameVehicles();
    // Whether the welcome window offers San Andreas beside the seed's games.
    bool offerSanAndreas = false;

  private:
    TempFolder m_programFolder;
};

// What a user can do, refused (as a failed assertion) where a user could not:
// a control that is hidden or disabled takes no click, pick or typing.
void click(wizard::Window& window, std::string_view control);
void type(wizard::Window& window, std::string_view control, const std::string& text);
// Picks the list's item with that text.
void pick(wizard::Window& window, std::string_view list, const std::string& item);
// In the paint shop: one variant for the vehicle (black, red shade 12, so that
// its line becomes "<vehicle>,0,12,"), then "Применить раскраски".
void repaintBlackAndRed(wizard::Window& shop, const std::string& vehicle);

}  // namespace test
