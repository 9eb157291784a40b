#pragma once

#include <QList>
#include <QProcess>
#include <QString>

#include <optional>

namespace bench {

// An X server of its own on a free display, for as long as this lives.
class VirtualDisplay {
  public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool isRunning() const { return !m_name.isEmpty(); }
    QString name() const { return m_name; }  // ":3"

  private:
    QProcess m_server;
    QString m_name;
};

// A program to start and the title of the window it shows first.
struct WindowProgram {
    QString executable;
    QString title;
};

// The time from starting a fresh copy of the program's folder (the executable and
// its vehicle lists, so no settings are left behind) to its window being mapped
// on `display`, found by its title. Empty when the window does not show.
std::optional<double> millisecondsToWindow(const VirtualDisplay& display,
                                           const WindowProgram& program, const QString& workDir);

}  // namespace bench
