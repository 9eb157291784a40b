#pragma once

#include "qt_window.h"
#include "scripted_desktop.h"
#include "test_files.h"
#include "vehicle_source.h"
#include "widgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {

// Each test runs the program in a program folder of its own with both vehicle
// lists in it, and ends with every window gone.
class UiTest : public ::testing::Test {
  protected:
    UiTest();
    void TearDown() override;

    std::string programFolder() const { return m_programFolder.text(); }
    fs::path programFile(const std::string& name) const { return m_programFolder.path() / name; }

    // Creates the welcome window, loads and shows it, as the program starts:
    // on the scripted desktop, or on another one.
    ui::QtWindow* startProgram();
    ui::QtWindow* startProgram(ui::QtDesktop& on);
    // The paint shop reached from the welcome window with this game and the
    // folder typed into its box.
    ui::QtWindow* openPaintShop(bool viceCity, const std::string& gameFolder);

    ScriptedDesktop desktop;
    // Where the paint shop's picture takes its vehicles: the game's own files,
    // unless a test hands in its own.
    std::shared_ptr<wizard::VehicleSource> vehicles = wizard::gameVehicles();
    // Whether the welcome window offers San Andreas beside the seed's games.
    bool offerSanAndreas = false;

  private:
    TempFolder m_programFolder;
};

// The open window of that name as the renderer drew it, or null.
ui::QtWindow* qtWindow(const QString& name);

}  // namespace test
