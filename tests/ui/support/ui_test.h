#pragma once

#include "scripted_desktop.h"
#include "test_files.h"
#include "widgets.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace test {

// Each test runs the program in a program folder of its own with both vehicle
// lists in it, and ends with every window gone.
class UiTest : public ::testing::Test {
  protected:
    UiTest();
    void TearDown() override;

    QString programFolder() const { return m_programFolder.path(); }
    QString programFile(const QString& name) const { return m_programFolder.path() + '/' + name; }

    // Creates the welcome window, loads and shows it, as the program starts.
    QWidget* startProgram();
    // The paint shop reached from the welcome window with this game and folder.
    QWidget* openPaintShop(bool viceCity, const QString& gameFolder);

    ScriptedDesktop desktop;

  private:
    QTemporaryDir m_programFolder;
};

}  // namespace test
