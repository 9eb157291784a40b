#include "startup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace bench {

namespace {

constexpr int kStartMs = 10000;
constexpr qint64 kWindowMs = 20000;

// xdotool matches titles as extended regular expressions.
QString exactTitlePattern(const QString& title) {
    QString pattern = u"^"_qs;
    for (const QChar c : title) {
        if (QStringView(u".[]()*+?{}|^$\\").contains(c)) {
            pattern += u'\\';
        }
        pattern += c;
    }
    return pattern + u'$';
}

QProcessEnvironment displayEnvironment(const VirtualDisplay& display) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_qs, display.name());
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"xcb"_qs);
    return environment;
}

bool windowIsMapped(const QProcessEnvironment& environment, const QString& pattern) {
    QProcess search;
    search.setProcessEnvironment(environment);
    search.start(u"xdotool"_qs, {u"search"_qs, u"--onlyvisible"_qs, u"--name"_qs, pattern});
    return search.waitForFinished(kStartMs) && search.exitStatus() == QProcess::NormalExit &&
           search.exitCode() == 0 && !search.readAllStandardOutput().trimmed().isEmpty();
}

// The executable and the vehicle lists beside it, as a program folder of its own.
std::optional<QString> copyProgramFolder(const QString& executable, const QString& into) {
    const QFileInfo info(executable);
    QStringList files = info.dir().entryList({u"Carlist_*.cfg"_qs}, QDir::Files);
    files.prepend(info.fileName());
    for (const QString& file : files) {
        if (!QFile::copy(info.dir().filePath(file), into + u'/' + file)) {
            return std::nullopt;
        }
    }
    return into + u'/' + info.fileName();
}

}  // namespace

VirtualDisplay::VirtualDisplay() {
    // -displayfd: the server picks a free display and writes its number once it
    // takes connections.
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(u"Xvfb"_qs, {u"-displayfd"_qs, u"1"_qs, u"-screen"_qs, u"0"_qs,
                                u"1280x1024x24"_qs, u"-nolisten"_qs, u"tcp"_qs});
    QByteArray number;
    while (!number.contains('\n') && m_server.waitForReadyRead(kStartMs)) {
        number += m_server.readAllStandardOutput();
    }
    if (number.contains('\n')) {
        m_name = u':' + QString::fromLatin1(number.trimmed());
    }
}

VirtualDisplay::~VirtualDisplay() {
    m_server.terminate();
    if (!m_server.waitForFinished(kStartMs)) {
        m_server.kill();
        m_server.waitForFinished(kStartMs);
    }
}

std::optional<double> millisecondsToWindow(const VirtualDisplay& display,
                                           const WindowProgram& program, const QString& workDir) {
    QTemporaryDir folder(workDir + u"/program-XXXXXX"_qs);
    const std::optional<QString> executable =
        folder.isValid() ? copyProgramFolder(program.executable, folder.path()) : std::nullopt;
    if (!executable) {
        return std::nullopt;
    }
    const QProcessEnvironment environment = displayEnvironment(display);
    const QString pattern = exactTitlePattern(program.title);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.path());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setProgram(*executable);
    QElapsedTimer clock;
    clock.start();
    process.start();
    std::optional<double> shown;
    // Polled back to back: each look takes a few milliseconds, which bounds the error.
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(0) &&
           clock.elapsed() < kWindowMs) {
        if (windowIsMapped(environment, pattern)) {
            shown = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    process.terminate();
    if (!process.waitForFinished(kStartMs)) {
        process.kill();
        process.waitForFinished(kStartMs);
    }
    return shown;
}

}  // namespace bench
