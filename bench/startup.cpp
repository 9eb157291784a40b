#include "startup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

constexpr int kStartMs = 10000;
constexpr qint64 kWindowMs = 20000;
constexpr int kPollMs = 250;
constexpr int kSettleMs = 50;

// xdotool matches titles as extended regular expressions.
QString exactTitlePattern(const QString& title) {
    QString pattern = u"^"_s;
    for (const QChar c : title) {
        if (QStringView(u".[]()*+?{}|^$\\").contains(c)) {
            pattern += u'\\';
        }
        pattern += c;
    }
    return pattern + u'$';
}

// What xdotool prints; empty when it fails or finds nothing.
std::optional<QString> xdotool(const QProcessEnvironment& environment, const QStringList& args) {
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(u"xdotool"_s, args);
    if (!tool.waitForFinished(kStartMs) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

bool windowIsMapped(const QProcessEnvironment& environment, const QString& pattern) {
    const std::optional<QString> windows =
        xdotool(environment, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, pattern});
    return windows && !windows->isEmpty();
}

QString windowName(const QProcessEnvironment& environment, const QString& window) {
    return xdotool(environment, {u"getwindowname"_s, window}).value_or(QString());
}

// The executable and the vehicle lists beside it, as a program folder of its own.
std::optional<QString> copyProgramFolder(const QString& executable, const QString& into) {
    const QFileInfo info(executable);
    QStringList files = info.dir().entryList({u"Carlist_*.cfg"_s}, QDir::Files);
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
    // takes connections; -noreset: it would start afresh, slowly, each time its
    // last client left.
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x1024x24"_s,
                               u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
    QByteArray number;
    while (!number.contains('\n') && m_server.waitForReadyRead(kStartMs)) {
        number += m_server.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        return;
    }
    m_name = u':' + QString::fromLatin1(number.trimmed());
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(u"DISPLAY"_s, m_name);
    m_environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);

    // xev reports each window that a client maps on the root window, as it
    // happens: far finer than asking for the window again and again.
    m_watcher.setProcessEnvironment(m_environment);
    m_watcher.setStandardErrorFile(QProcess::nullDevice());
    m_watcher.start(u"xev"_s, {u"-root"_s, u"-event"_s, u"substructure"_s});
    m_watcher.waitForStarted(kStartMs);
}

VirtualDisplay::~VirtualDisplay() {
    for (QProcess* process : {&m_watcher, &m_server}) {
        process->terminate();
        if (!process->waitForFinished(kStartMs)) {
            process->kill();
            process->waitForFinished(kStartMs);
        }
    }
}

void VirtualDisplay::forgetMapped() {
    while (m_watcher.waitForReadyRead(kSettleMs)) {
        m_watcher.readAllStandardOutput();
    }
    m_events.clear();
}

std::optional<QString> VirtualDisplay::nextMapped(int timeoutMs) {
    // "MapNotify event, serial 18, synthetic NO, window 0x50d,\n
    //      event 0x50d, window 0x400006, override NO"
    static const QRegularExpression mapped(
        u"MapNotify event[^\n]*\n[^\n]*\\bwindow (0x[0-9a-f]+)"_s);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const QString events = QString::fromLatin1(m_events);
        if (const QRegularExpressionMatch match = mapped.match(events); match.hasMatch()) {
            m_events.remove(0, match.capturedEnd());
            return match.captured(1);
        }
        // Nothing but the start of a record is worth keeping.
        const qsizetype keep = m_events.lastIndexOf("MapNotify");
        m_events.remove(0, keep >= 0 ? keep : std::max<qsizetype>(0, m_events.lastIndexOf('\n')));
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || !m_watcher.waitForReadyRead(static_cast<int>(left))) {
            return std::nullopt;
        }
        m_events += m_watcher.readAllStandardOutput();
    }
}

std::optional<double> millisecondsToWindow(VirtualDisplay& display, const WindowProgram& program,
                                           const QString& workDir) {
    QTemporaryDir folder(workDir + u"/program-XXXXXX"_s);
    const std::optional<QString> executable =
        folder.isValid() ? copyProgramFolder(program.executable, folder.path()) : std::nullopt;
    if (!executable) {
        return std::nullopt;
    }
    const QString pattern = exactTitlePattern(program.title);

    QProcess process;
    QProcessEnvironment environment = display.environment();
    for (const QString& variable : program.environment) {
        const qsizetype equals = variable.indexOf(u'=');
        environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.path());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (program.launcher.isEmpty()) {
        process.setProgram(*executable);
        process.setArguments(program.arguments);
    } else {
        process.setProgram(program.launcher);
        process.setArguments(QStringList{*executable} + program.arguments);
    }
    display.forgetMapped();
    QElapsedTimer clock;
    clock.start();
    process.start();
    std::optional<double> shown;
    while (!shown && clock.elapsed() < kWindowMs) {
        if (const std::optional<QString> window = display.nextMapped(kPollMs)) {
            const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            if (windowName(display.environment(), *window) == program.title) {
                shown = ms;
            }
            continue;
        }
        // Nothing mapped for a while: the program may have ended, or the watcher
        // missed it (then the window is found the slow way).
        if (process.state() == QProcess::NotRunning || process.waitForFinished(0)) {
            break;
        }
        if (windowIsMapped(display.environment(), pattern)) {
            shown = static_cast<double>(clock.nsecsElapsed()) / 1e6;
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
