#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace bench {

// An X server of its own on a free display, and a watcher that hears of every
// top-level window the moment it is mapped, for as long as this lives.
class VirtualDisplay {
  public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool isRunning() const { return !m_name.isEmpty(); }
    // DISPLAY set to this server, and Qt told to use it.
    const QProcessEnvironment& environment() const { return m_environment; }

    // Forgets the windows mapped so far.
    void forgetMapped();
    // The id of the next top-level window to be mapped, as soon as it is;
    // empty when none is within `timeoutMs`.
    std::optional<QString> nextMapped(int timeoutMs);

  private:
    QProcess m_server;
    QProcess m_watcher;
    QString m_name;  // ":3"
    QProcessEnvironment m_environment;
    QByteArray m_events;
};

// A program to start and the title of the window it shows first.
struct WindowProgram {
    QString executable;
    QStringList arguments;
    QString title;
    // What runs the executable, given it first (Wine for a Windows program);
    // empty to start the executable itself.
    QString launcher = {};
    // "NAME=value", over the display's environment.
    QStringList environment = {};
};

// The time from starting a fresh copy of the program's folder (the executable and
// its vehicle lists, so that no settings are left behind) to its window being
// mapped, found by its title. Empty when the window does not show. With a
// launcher, the clock starts with the launcher.
std::optional<double> millisecondsToWindow(VirtualDisplay& display, const WindowProgram& program,
                                           const QString& workDir);

}  // namespace bench
