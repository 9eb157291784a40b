// The figures of the README's Performance section, from one run:
//
//   carpaint_bench_report [--work_dir=DIR] [--rounds=N] [--startup_rounds=N]
//                         [--windows_build=DIR] [--only=files,qt,wine,picture]
//
// Every benchmark case runs in a process of its own, so that its peak memory is
// its own. The rewrite, the copy and sed take turns on each file, round after
// round, and each ratio is the median of the rounds' ratios. Then the bare Qt
// window and carpaint take turns at starting under Xvfb, and, given the windows
// preset's build folder, the bare Win32 window and carpaint.exe under Wine, in
// a prefix of the run's own. DIR (by default a temporary folder) needs about
// 600 MB for the files. Last, the vehicle's picture draws frame after frame at
// the pane's size. --only picks some of the four (by default all), so that a
// change to a start-up can be timed in seconds rather than a minute and without
// the files.

#include "colour_files.h"
#include "startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using bench::ColourFileCase;

// Limits for the Targets table. The target functions test with <=, so a figure equal to its limit
// is met. They decide only the words met or missed, not the program's exit code. The target texts
// print them with fixed decimals (two for this one), so a finer limit would be applied in full but
// shown rounded.
constexpr double kMaxRewriteOverCopy = 1.15;
constexpr double kMaxPeakSpreadMiB = 2.0;
constexpr double kMaxStartupRatio = 1.3;
// The model readers, the renderer and the elevated rewrite added some 0.4 MiB
// to the 1.3 of the wizard alone; still one file with no DLL beside it.
constexpr double kMaxExeMiB = 2.0;
constexpr double kMaxWineStartupRatio = 1.2;
constexpr double kMaxFrameMs = 8.0;

// The bare windows' titles must stay equal to the ones that bench/bare_window.cpp and
// bench/bare_window_win32.cpp set: a title goes to the timing code with its program, and into the
// table's second column. Change both places together.
const QString kBareWindowTitle = u"carpaint bench: bare Qt window"_s;
const QString kLabelWindowTitle = u"carpaint bench: Qt window with a label"_s;
const QString kBareWin32Title = u"carpaint bench: bare Win32 window"_s;
const QString kWelcomeTitle = u"Добро пожаловать в мастер покраски транспорта"_s;

// Takes the report alone, while progress() writes to stderr, so that redirecting stdout gives
// clean Markdown. The flush brings the text out at once even when stdout is a file or a pipe,
// which the C library would otherwise buffer.
void print(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Callers begin a text with \r to overwrite the last status line and send \n once the loop is
// over.
void progress(const QString& text) {
    std::fputs(text.toUtf8().constData(), stderr);
    std::fflush(stderr);
}

// Takes its list by value because it sorts it; the caller's list keeps its round order, which
// ratio() depends on. An even count gives the mean of the two middle values: 4, 1, 3, 2 sorts to
// 1, 2, 3, 4, middle is 2, and the result is (2 + 3) / 2 = 2.5.
double median(QList<double> values) {
    // Zero counts as even, so without this the last line would read index -1.
    if (values.isEmpty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Keeps about three significant digits: 9.5 becomes "9.50", 42.37 becomes "42.4" and 512.6 becomes
// "513". The decimals are chosen before rounding, so 9.999 comes out as "10.00".
QString figure(double value) {
    const int decimals = value < 10 ? 2 : value < 100 ? 1 : 0;
    return QString::number(value, 'f', decimals);
}

// One run of one case, filled by runCase in this order of fields.
struct Run {
    double ms = 0;
    double bytesPerSecond = 0;
    double peakMiB = 0;
};

struct Tool {
    const char* benchmark;  // the case's name in carpaint_bench
    QString label;
};

// The positions are used as bare numbers elsewhere: 0 is the rewrite, 1 the copy, 2 sed, in
// ratio(), fileTable, fileTargets and the order array of measureFiles. A tool added here must join
// that array too, or its list of runs stays empty and ratio() reads past its end.
const QList<Tool>& tools() {
    static const QList<Tool> list{
        {"Rewrite", u"rewrite (`RewriteColourFile`)"_s},
        {"Copy", u"copy (`dd bs=64K conv=fsync`)"_s},
        {"Sed", u"`sed -E` into a new file, then fsync"_s},
    };
    return list;
}

// Starts the benchmark program for a single case and reads its JSON from stdout. The result is
// empty when the process fails, the case reports an error, or the output isn't one case in
// milliseconds.
std::optional<Run> runCase(const QString& name, const QString& root) {
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    // The filter is a regular expression. The ^ and the closing slash pin the name at both ends,
    // so that a file whose name merely begins with this one isn't matched as well.
    process.start(QStringLiteral(CARPAINT_BENCH_EXE),
                  {u"--colour_files="_s + root, u"--benchmark_filter=^"_s + name + u'/',
                   u"--benchmark_format=json"_s});
    // -1 waits without limit; Qt's default of 30 seconds could cut off a slow case. A program that
    // could not be started gives false here too.
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        return std::nullopt;
    }
    const QJsonArray cases =
        QJsonDocument::fromJson(process.readAllStandardOutput())[u"benchmarks"_s].toArray();
    // A filter that matched nothing, or several cases, is refused rather than having its first
    // entry taken. The unit is checked because real_time is stored as milliseconds without
    // conversion.
    if (cases.size() != 1 || cases[0][u"error_occurred"_s].toBool() ||
        cases[0][u"time_unit"_s].toString() != u"ms"_s) {
        return std::nullopt;
    }
    const QJsonValue c = cases[0];
    return Run{c[u"real_time"_s].toDouble(), c[u"bytes_per_second"_s].toDouble(),
               c[u"peak_MiB"_s].toDouble()};
}

// Compares the sizes first, then 1 MiB at a time, so that big files needn't be held in memory
// whole. A file that can't be opened counts as different, which is how a missing output shows up
// in outputDifferences.
bool sameBytes(const QString& a, const QString& b) {
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) ||
        first.size() != second.size()) {
        return false;
    }
    constexpr qint64 kChunk = 1 << 20;
    while (!first.atEnd()) {
        if (first.read(kChunk) != second.read(kChunk)) {
            return false;
        }
    }
    return true;
}

// What one file's rounds gave, tool by tool.
struct FileFigures {
    // Not owned. The case must outlive these figures, since the tables and targets read its
    // description and name long after measureFiles has returned.
    const ColourFileCase* colourFile = nullptr;
    // The tools' lists have equal lengths and the same index means the same round: measureFiles
    // gives up altogether when one case fails, so no list falls behind.
    QList<QList<Run>> runs;  // [tool][round]

    double medianMs(int tool) const {
        QList<double> ms;
        for (const Run& run : runs[tool]) {
            ms.append(run.ms);
        }
        return median(ms);
    }
    // The bench reports bytes per second; 104857600 of them are 100 MiB/s.
    double medianMiBPerSecond(int tool) const {
        QList<double> rates;
        for (const Run& run : runs[tool]) {
            rates.append(run.bytesPerSecond / (1024.0 * 1024.0));
        }
        return median(rates);
    }
    // The highest and not the median, because a peak reached in just one round is still memory
    // that the tool can need.
    double peakMiB(int tool) const {
        double peak = 0;
        for (const Run& run : runs[tool]) {
            peak = std::max(peak, run.peakMiB);
        }
        return peak;
    }
    // The rewrite's time over the tool's, round by round.
    double ratio(int tool) const {
        // Dividing within a round compares runs made close together, so a spell in which the whole
        // machine is slow touches both sides and mostly cancels out. Below 1 the rewrite is the
        // faster: 90 ms against 100 ms gives 0.90.
        QList<double> ratios;
        for (qsizetype round = 0; round < runs[0].size(); ++round) {
            ratios.append(runs[0][round].ms / runs[tool][round].ms);
        }
        return median(ratios);
    }
};

// Builds one file's Markdown table. rounds is only quoted in the note below it; the figures come
// from the runs that f holds.
QString fileTable(const FileFigures& f, int rounds) {
    QString out = u"### %1 (%2 bytes)\n\n"_s.arg(QString::fromStdString(f.colourFile->description))
                      .arg(f.colourFile->bytes);
    out += u"| | time, ms | MiB/s | peak memory, MiB | rewrite / this |\n"_s;
    out += u"|---|---:|---:|---:|---:|\n"_s;
    for (int tool = 0; tool < tools().size(); ++tool) {
        // The five strings go into one arg() call, which replaces the markers in a single pass, so
        // a percent sign inside a label can't be taken for a marker. The rewrite's own row has a
        // dash, as its ratio to itself says nothing.
        out += u"| %1 | %2 | %3 | %4 | %5 |\n"_s.arg(
            tools()[tool].label, figure(f.medianMs(tool)), figure(f.medianMiBPerSecond(tool)),
            QString::number(f.peakMiB(tool), 'f', 1),
            tool == 0 ? u"—"_s : QString::number(f.ratio(tool), 'f', 2));
    }
    out +=
        u"\nMedians of %1 rounds after one that is not counted; the peak is the highest of "
        u"them.\n\n"_s.arg(rounds);
    return out;
}

// Only for rows that have a figure; the target functions put a dash in this column when there is
// nothing to judge.
QString verdict(bool met) {
    return met ? u"met"_s : u"**missed**"_s;
}

// An empty note means that the row is still to be measured, and a filled one makes measureStartup
// skip it. Once measureAllStartups returns, a row has either ms or a note, never both, and the
// tables print whichever is there.
struct StartupRow {
    QString label;
    bench::WindowProgram program;
    std::optional<double> ms;
    QString note;  // why there is no figure
};

// Indices into the lists that qtStartupRows and wineStartupRows build. The rows there must keep
// this order, as qtTargets and windowsTargets pick the two sides of their ratios by these names.
enum QtRowIndex { kBareRow, kLabelRow, kCarpaintRow };
enum WineRowIndex { kBareWin32Row, kCarpaintExeRow };

// The program paths are fixed at build time through macros.
QList<StartupRow> qtStartupRows() {
    const QString bare = QStringLiteral(CARPAINT_BARE_WINDOW_EXE);
    QList<StartupRow> rows{
        {u"bare Qt window (`bench/bare_window.cpp`)"_s, {bare, {}, kBareWindowTitle}, {}, {}},
        {u"the same with one label (`--label`)"_s,
         {bare, {u"--label"_s}, kLabelWindowTitle},
         {},
         {}},
        {u"carpaint"_s, {QStringLiteral(CARPAINT_EXE), {}, kWelcomeTitle}, {}, {}},
    };
    for (StartupRow& row : rows) {
        // An empty path stands for a program that the build left out; its note keeps the row in
        // the table but out of the timing.
        row.note = row.program.executable.isEmpty() ? u"not built"_s : QString();
    }
    return rows;
}

// The Windows build's programs, each run by Wine in a prefix of the run's own,
// in the Russian locale that the Windows tests make, as players run it.
QList<StartupRow> wineStartupRows(const QString& windowsBuild, const QString& prefix) {
    const QString bin = windowsBuild + u"/bin/"_s;
    const QString wine = QStandardPaths::findExecutable(u"wine"_s);
    // Entries have the form NAME=value, which wineTool takes apart again. Both rows get the same
    // list, so either of them can stand for the prefix when a Wine tool has to run.
    QStringList environment{u"WINEPREFIX="_s + prefix, u"WINEDEBUG=-all"_s,
                            // No Mono or Gecko installer to offer, nobody to answer it.
                            u"WINEDLLOVERRIDES=mscoree,mshtml="_s};
    const QString locales = windowsBuild + u"/wine-locales"_s;
    // LOCPATH tells the C library where to look for locales. Both variables are added together,
    // and only when the Russian locale is there, since LC_ALL would otherwise name a locale that
    // can't be found in that folder.
    if (QFileInfo::exists(locales + u"/ru_RU.UTF-8"_s)) {
        environment << u"LOCPATH="_s + locales << u"LC_ALL=ru_RU.UTF-8"_s;
    }
    QList<StartupRow> rows{
        {u"bare Win32 window (`bench/bare_window_win32.cpp`)"_s,
         {bin + u"carpaint_bare_window_win32.exe"_s, {}, kBareWin32Title, wine, environment},
         {},
         {}},
        {u"carpaint.exe"_s,
         {bin + u"carpaint.exe"_s, {}, kWelcomeTitle, wine, environment},
         {},
         {}},
    };
    for (StartupRow& row : rows) {
        // With no build folder given, bin is "/bin/", so the argument itself is tested as well as
        // the file. The missing program is noted ahead of the missing Wine: where both are absent,
        // the row says "not built".
        if (windowsBuild.isEmpty() || !QFileInfo::exists(row.program.executable)) {
            row.note = u"not built"_s;
        } else if (wine.isEmpty()) {
            row.note = u"no Wine"_s;
        }
    }
    return rows;
}

// Fills only empty notes, so the earlier and more particular reason stays: a row that says "not
// built" doesn't change to "not run" or to a missing tool.
void noteAll(QList<StartupRow>& rows, const QString& note) {
    for (StartupRow& row : rows) {
        row.note = row.note.isEmpty() ? note : row.note;
    }
}

// Lets measureAllStartups skip the slow making of a Wine prefix when no row would use it.
bool anyToMeasure(const QList<StartupRow>& rows) {
    return std::any_of(rows.begin(), rows.end(),
                       [](const StartupRow& row) { return row.note.isEmpty(); });
}

// Why no window can be timed on this machine; empty when they can.
QString displayMissing() {
    // Stops at the first tool that isn't on the PATH, so the note names one even when several are
    // missing.
    for (const char* tool : {"Xvfb", "xev", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            return u"no %1"_s.arg(QString::fromLatin1(tool));
        }
    }
    return {};
}

// Runs a Wine tool in the rows' prefix, on the display; false when it fails.
bool wineTool(const bench::VirtualDisplay& display, const StartupRow& row,
              const QStringList& command, int timeoutMs) {
    QProcessEnvironment environment = display.environment();
    for (const QString& variable : row.program.environment) {
        // Splits at the first equals sign, because a value may hold one itself:
        // "WINEDLLOVERRIDES=mscoree,mshtml=" gives the name WINEDLLOVERRIDES and the value
        // "mscoree,mshtml=". These entries replace variables of the same name from the display's
        // environment.
        const qsizetype equals = variable.indexOf(u'=');
        environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.setStandardErrorFile(QProcess::nullDevice());
    // The first item is the program and the rest its arguments, so command must not be empty.
    tool.start(command.first(), command.mid(1));
    // A tool that can't start, runs past the time limit, crashes or exits with another code than 0
    // gives false. After a timeout the QProcess destructor kills the tool.
    return tool.waitForFinished(timeoutMs) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

// Times the rows that have no note, one start of each per round, and leaves in each of them a
// median or a note. Taking turns spreads a slow spell of the machine over the programs instead of
// loading it on one.
void measureStartup(bench::VirtualDisplay& display, QList<StartupRow>& rows, const QString& workDir,
                    int rounds, const QString& what) {
    QList<QList<double>> times(rows.size());
    // The first start of each fills the caches and is not counted.
    for (int round = 0; round <= rounds; ++round) {
        progress(u"\rstart-up, %1: round %2 of %3 "_s.arg(what).arg(round).arg(rounds));
        for (qsizetype r = 0; r < rows.size(); ++r) {
            if (!rows[r].note.isEmpty()) {
                continue;
            }
            const std::optional<double> ms =
                bench::millisecondsToWindow(display, rows[r].program, workDir);
            // A failed start adds nothing and doesn't stop the loop; the shortfall is noticed when
            // the rounds are over.
            if (ms && round > 0) {
                times[r].append(*ms);
            }
        }
    }
    progress(u"\n"_s);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (!rows[r].note.isEmpty()) {
            continue;
        }
        // One lost start is enough to withhold the figure: with 7 rounds and 6 times the row gets
        // a note, since a median of the successes alone would hide the failure. A failure in round
        // 0 isn't held against the program.
        if (times[r].size() < rounds) {
            rows[r].note = u"window not shown"_s;
        } else {
            rows[r].ms = median(times[r]);
        }
    }
}

// Both tables' rows, measured on one virtual display: the Qt programs first,
// then the Windows ones under Wine.
void measureAllStartups(QList<StartupRow>& qt, QList<StartupRow>& wine, const QString& workDir,
                        int rounds) {
    // Without the tools or the display nothing can be timed, so both tables get the reason in
    // place of figures and the rest of the report goes on.
    if (const QString missing = displayMissing(); !missing.isEmpty()) {
        noteAll(qt, missing);
        noteAll(wine, missing);
        return;
    }
    bench::VirtualDisplay display;
    if (!display.isRunning()) {
        noteAll(qt, u"Xvfb did not start"_s);
        noteAll(wine, u"Xvfb did not start"_s);
        return;
    }
    measureStartup(display, qt, workDir, rounds, u"Qt"_s);
    // Checked before the prefix is made, which is worth its time only if a Wine row is going to
    // run.
    if (!anyToMeasure(wine)) {
        return;
    }
    // A fresh prefix takes seconds to make on its first start: made before the
    // clock runs, so that the rounds time the programs, as on a system that is up.
    const StartupRow& first =
        wine[kBareWin32Row].note.isEmpty() ? wine[kBareWin32Row] : wine[kCarpaintExeRow];
    progress(u"start-up, Wine: making the prefix\n"_s);
    // Allows five minutes. The rounds start only after wineboot has succeeded; otherwise they
    // would time the making of the prefix or fail one by one.
    if (wineTool(display, first, {first.program.launcher, u"wineboot"_s, u"-i"_s}, 300000)) {
        measureStartup(display, wine, workDir, rounds, u"Wine"_s);
    } else {
        noteAll(wine, u"the Wine prefix could not be made"_s);
    }
    // Wine's own processes of the prefix go with it.
    const QString server = QStandardPaths::findExecutable(u"wineserver"_s);
    // Runs after a failed wineboot as well, as that may have left processes behind. -k ends the
    // prefix's processes and -w then waits until the server is gone, in that order, so that
    // nothing still uses the prefix when main removes its temporary folder. The results are
    // ignored: no figure depends on them.
    if (!server.isEmpty()) {
        wineTool(display, first, {server, u"-k"_s}, 30000);
        wineTool(display, first, {server, u"-w"_s}, 30000);
    }
}

// A row without a time shows its note in the ms column, so a program that could not be measured
// still appears with the reason.
QString startupTable(const QString& heading, const QList<StartupRow>& rows, int rounds) {
    QString out = u"### %1\n\n"_s.arg(heading);
    out += u"| program | its first window | ms |\n|---|---|---:|\n"_s;
    for (const StartupRow& row : rows) {
        out += u"| %1 | \"%2\" | %3 |\n"_s.arg(row.label, row.program.title,
                                               row.ms ? figure(*row.ms) : row.note);
    }
    out +=
        u"\nFrom starting a fresh copy of the program's folder to its window being mapped; "
        u"medians of %1 starts each, taken in turn after one start each that is not "
        u"counted.\n\n"_s.arg(rounds);
    return out;
}

// What the Windows program is on disk: its size, and the DLLs it imports.
struct WindowsProgram {
    // Empty when there is no program to look at. windowsTargets uses this to tell "not built" from
    // "no objdump" when imports is empty too.
    std::optional<qint64> bytes;
    std::optional<QStringList> imports;  // as the import table names them
};

// Fills in what it can and returns early at the first obstacle, so the size is known even where
// the imports can't be read.
WindowsProgram inspectWindowsProgram(const QString& windowsBuild) {
    WindowsProgram program;
    const QFileInfo exe(windowsBuild + u"/bin/carpaint.exe"_s);
    if (windowsBuild.isEmpty() || !exe.exists()) {
        return program;
    }
    program.bytes = exe.size();
    const QString objdump = QStandardPaths::findExecutable(u"x86_64-w64-mingw32-objdump"_s);
    if (objdump.isEmpty()) {
        return program;
    }
    QProcess tool;
    tool.setStandardErrorFile(QProcess::nullDevice());
    // -p prints the headers of the executable, the import table among them, with one "DLL Name:"
    // line for each DLL.
    tool.start(objdump, {u"-p"_s, exe.filePath()});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) {
        return program;
    }
    QStringList imports;
    for (const QByteArray& line : tool.readAllStandardOutput().split('\n')) {
        const qsizetype at = line.indexOf("DLL Name:");
        if (at >= 0) {
            // The label "DLL Name:" is 9 characters long, so "DLL Name: KERNEL32.dll" leaves
            // "KERNEL32.dll" after trimming.
            imports.append(QString::fromLatin1(line.mid(at + 9).trimmed()));
        }
    }
    // Set only after objdump has succeeded: an empty list means that no imports were found, while
    // no list means that they are unknown.
    program.imports = imports;
    return program;
}

// DLLs that every Windows since 7 keeps in System32: nothing to ship beside the
// program.
bool isSystemDll(const QString& name) {
    // Entries must be in lower case, because the name is lowered before the lookup: import tables
    // write "KERNEL32.dll" as readily as "kernel32.dll". A DLL missing from this list is reported
    // as one to ship.
    static const QStringList system{
        u"advapi32.dll"_s,      u"comctl32.dll"_s, u"comdlg32.dll"_s, u"dwmapi.dll"_s,
        u"gdi32.dll"_s,         u"imm32.dll"_s,    u"kernel32.dll"_s, u"msvcrt.dll"_s,
        u"ntdll.dll"_s,         u"ole32.dll"_s,    u"oleaut32.dll"_s, u"shell32.dll"_s,
        u"shlwapi.dll"_s,       u"user32.dll"_s,   u"uxtheme.dll"_s,  u"version.dll"_s,
        u"windowscodecs.dll"_s, u"ws2_32.dll"_s,
    };
    return system.contains(name.toLower());
}

// Describes what the figures depend on: processor, kernel, and the file system under workDir,
// which need not be the one that holds the programs.
QString machine(const QString& workDir) {
    QString cpu;
    QFile info(u"/proc/cpuinfo"_s);
    if (info.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Reads the whole file at once, since files in /proc report a size of 0. The "model name"
        // line comes once per processor and the first is enough; with no such line the brackets in
        // the report stay empty.
        for (const QByteArray& line : info.readAll().split('\n')) {
            if (line.startsWith("model name")) {
                cpu = QString::fromLatin1(line.mid(line.indexOf(':') + 1).trimmed());
                break;
            }
        }
    }
    const QStorageInfo storage(workDir);
    return u"%1 cores (%2), %3 %4; files on %5 (%6)"_s.arg(std::thread::hardware_concurrency())
        .arg(cpu, QSysInfo::kernelType(), QSysInfo::kernelVersion(),
             QString::fromLatin1(storage.fileSystemType()), storage.device());
}

// Knows only the form --name=value, and the first match wins. "--rounds=" gives an empty string
// and not the fallback, and an argument that nobody asks for is passed over in silence.
QString argument(const QStringList& args, const QString& name, const QString& fallback) {
    const QString prefix = u"--"_s + name + u'=';
    for (const QString& arg : args) {
        if (arg.startsWith(prefix)) {
            return arg.mid(prefix.size());
        }
    }
    return fallback;
}

// Round by round, file by file, the tools in turn; empty when a case fails.
std::optional<QList<FileFigures>> measureFiles(const QString& root, int rounds) {
    // One entry per file, with an empty list of runs for each tool, to be filled by index below.
    QList<FileFigures> files;
    for (const ColourFileCase& c : bench::colourFileCases()) {
        files.append({&c, QList<QList<Run>>(tools().size())});
    }
    // Round 0 warms the caches up and is not counted.
    for (int round = 0; round <= rounds; ++round) {
        for (FileFigures& f : files) {
            progress(u"\rfiles: round %1 of %2, %3      "_s.arg(round).arg(rounds).arg(
                QString::fromStdString(f.colourFile->name)));
            // The rewrite and the copy swap places every round, so that neither
            // always runs right after the other.
            const int order[] = {round % 2, 1 - round % 2, 2};
            // Round 1 runs 1, 0, 2 and round 2 runs 0, 1, 2, so sed comes last in both; the
            // results still go under the tool's own index.
            for (const int tool : order) {
                const QString name = QString::fromLatin1(tools()[tool].benchmark) + u'/' +
                                     QString::fromStdString(f.colourFile->name);
                const std::optional<Run> run = runCase(name, root);
                // Gives up on the whole measurement, finished rounds included: ratio() needs a run
                // of every tool in every round.
                if (!run) {
                    progress(u"\n%1 failed\n"_s.arg(name));
                    return std::nullopt;
                }
                if (round > 0) {
                    f.runs[tool].append(*run);
                }
            }
            // Whatever writes first after sed is slowed down on some disks (by half
            // on a virtual disk mounted with discard): an untimed copy takes that.
            runCase(u"Copy/"_s + QString::fromStdString(f.colourFile->name), root);
        }
    }
    progress(u"\n"_s);
    return files;
}

// The copy must repeat the rewritten file, and so must sed's file where sed
// splits lines as the program does.
QStringList outputDifferences(const QString& root, const QList<FileFigures>& files) {
    // Reads the files that the last round left under root, so it must come after measureFiles and
    // before the folder is removed. Entries look like "name: copy" or "name: sed"; one is enough
    // to make the program exit with 1.
    QStringList differences;
    for (const FileFigures& f : files) {
        const QString folder =
            QString::fromStdString(bench::gameFolder(root.toStdString(), *f.colourFile));
        const QString rewritten =
            QString::fromStdString(bench::colourFile(root.toStdString(), *f.colourFile));
        if (!sameBytes(rewritten, folder + u"/copy.dat"_s)) {
            differences.append(QString::fromStdString(f.colourFile->name) + u": copy"_s);
        }
        if (f.colourFile->lineEnd == bench::LineEnd::CrLf &&
            !sameBytes(rewritten, folder + u"/sed.dat"_s)) {
            differences.append(QString::fromStdString(f.colourFile->name) + u": sed"_s);
        }
    }
    return differences;
}

// Which of the report's tables to measure.
struct Tables {
    // main fills these by position, so their order has to match its initialiser.
    bool files = true;
    bool qt = true;
    bool wine = true;
    bool picture = true;
};

// One row of the targets' table.
QString row(const QString& target, const QString& figure, const QString& verdict) {
    // Within this function the parameters hide the functions figure and verdict; callers pass
    // texts that are already formatted.
    return u"| %1 | %2 | %3 |\n"_s.arg(target, figure, verdict);
}

// One case of carpaint_render_bench: a frame of the picture.
struct FrameRow {
    // The size comes from the case's name, while the triangles and the time come from fields of
    // its JSON entry.
    int width = 0;
    int height = 0;
    int triangles = 0;
    double ms = 0;  // the median of the repetitions
};

// The frames at the pane's size at 96 and 192 DPI, as the paint shop's picture
// draws them while the car turns.
std::optional<QList<FrameRow>> measureFrames(int repetitions) {
    progress(u"picture: %1 repetitions of each frame size\n"_s.arg(repetitions));
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral(CARPAINT_RENDER_BENCH_EXE),
                  {u"--benchmark_format=json"_s, u"--benchmark_repetitions=%1"_s.arg(repetitions),
                   u"--benchmark_report_aggregates_only=true"_s});
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        progress(u"picture: carpaint_render_bench failed\n"_s);
        return std::nullopt;
    }
    QList<FrameRow> rows;
    const QJsonArray cases =
        QJsonDocument::fromJson(process.readAllStandardOutput())[u"benchmarks"_s].toArray();
    for (const QJsonValue c : cases) {
        // Besides the median, the aggregates include others such as the mean and the deviation,
        // which would otherwise become rows of their own.
        if (c[u"aggregate_name"_s].toString() != u"median"_s ||
            c[u"time_unit"_s].toString() != u"ms"_s) {
            continue;
        }
        // "Frame/width:304/height:309/triangles:5000_median"
        FrameRow row;
        for (const QString& part : c[u"run_name"_s].toString().split(u'/')) {
            // Takes what follows the first colon: "height:309" gives "309", while "Frame" has no
            // colon and gives an empty text that neither branch uses.
            const QString value = part.section(u':', 1);
            if (part.startsWith(u"width:"_s)) {
                row.width = value.toInt();
            } else if (part.startsWith(u"height:"_s)) {
                row.height = value.toInt();
            }
        }
        row.triangles = static_cast<int>(c[u"triangles"_s].toDouble());
        row.ms = c[u"real_time"_s].toDouble();
        rows.append(row);
    }
    // An engaged result is never an empty list; frameTable and frameTargets rely on that when they
    // call rows.front().
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return rows;
}

QString frameTable(const QList<FrameRow>& rows, int repetitions) {
    QString out =
        u"### One frame while the car turns\n\n"_s
        u"| picture | triangles | time per frame, ms | target | |\n"_s
        u"|---|---:|---:|---:|---|\n"_s;
    // The first row's width is taken as the pane's at 96 DPI, so the bench has to list that size
    // first. Rows of other widths get no target.
    const int paneWidth = rows.front().width;
    for (const FrameRow& row : rows) {
        const bool pane = row.width == paneWidth;
        out += u"| %1 x %2 (%3 DPI) | %4 | %5 | %6 | %7 |\n"_s.arg(row.width)
                   .arg(row.height)
                   .arg(pane ? 96 : 96 * row.width / paneWidth)
                   .arg(row.triangles)
                   .arg(figure(row.ms))
                   .arg(pane ? QString::number(kMaxFrameMs) : QString())
                   .arg(pane ? verdict(row.ms <= kMaxFrameMs) : QString());
    }
    out += u"\nMedians of %1 repetitions.\n\n"_s.arg(repetitions);
    return out;
}

// Judges the row with the most triangles among those as wide as the first, which is the hardest
// case at the pane's size. Of equal counts the earlier row stays. The first row matches its own
// width, so heaviest is set as long as rows isn't empty.
QString frameTargets(const QList<FrameRow>& rows) {
    const FrameRow* heaviest = nullptr;
    for (const FrameRow& row : rows) {
        if (row.width == rows.front().width && (!heaviest || row.triangles > heaviest->triangles)) {
            heaviest = &row;
        }
    }
    return row(
        u"one frame of the picture at %1 x %2 (%3 triangles) within %4 ms"_s.arg(heaviest->width)
            .arg(heaviest->height)
            .arg(heaviest->triangles)
            .arg(kMaxFrameMs, 0, 'f', 0),
        u"%1 ms"_s.arg(figure(heaviest->ms)), verdict(heaviest->ms <= kMaxFrameMs));
}

QString fileTargets(const QList<FileFigures>& files) {
    QString out;
    // The second case has to be the 100 MB file that the texts below name; reordering the cases
    // would put another file's figures under that label.
    const FileFigures& large = files[1];
    // The verdicts use the unrounded ratio, so 1.154 prints as "1.15 x" and is still missed.
    // Against sed the test is strict: a ratio of exactly 1 isn't faster.
    const double overCopy = large.ratio(1);
    const double overSed = large.ratio(2);
    out += row(u"rewrite of 100 MB at most %1 x the copy"_s.arg(kMaxRewriteOverCopy, 0, 'f', 2),
               u"%1 x"_s.arg(overCopy, 0, 'f', 2), verdict(overCopy <= kMaxRewriteOverCopy));
    out += row(u"rewrite of 100 MB faster than sed"_s, u"%1 x"_s.arg(overSed, 0, 'f', 2),
               verdict(overSed < 1));

    // Compares the rewrite's highest peak on each file, to show that its memory doesn't grow with
    // the file: peaks from 12.5 to 14.0 MiB differ by 1.5 and meet the limit of 2.
    double lowest = files[0].peakMiB(0);
    double highest = lowest;
    for (const FileFigures& f : files) {
        lowest = std::min(lowest, f.peakMiB(0));
        highest = std::max(highest, f.peakMiB(0));
    }
    out += row(u"peak memory of the rewrite the same for every file, within %1 MiB"_s.arg(
                   kMaxPeakSpreadMiB, 0, 'f', 0),
               u"%1 to %2 MiB"_s.arg(lowest, 0, 'f', 1).arg(highest, 0, 'f', 1),
               verdict(highest - lowest <= kMaxPeakSpreadMiB));
    return out;
}

QString qtTargets(const QList<StartupRow>& startup) {
    QString out;
    const StartupRow& bare = startup[kBareRow];
    const StartupRow& carpaint = startup[kCarpaintRow];
    const QString startupTarget =
        u"time to the welcome window at most %1 x the bare Qt window"_s.arg(kMaxStartupRatio, 0,
                                                                            'f', 1);
    // Both times are needed for a ratio: 250 ms against 200 ms gives 1.25, which meets 1.3. The
    // row with the label plays no part in the target.
    if (bare.ms && carpaint.ms) {
        const double ratio = *carpaint.ms / *bare.ms;
        out +=
            row(startupTarget, u"%1 x"_s.arg(ratio, 0, 'f', 2), verdict(ratio <= kMaxStartupRatio));
    } else {
        // Gives the reason of whichever side has no time, carpaint's first when both lack one.
        out += row(startupTarget, carpaint.ms ? bare.note : carpaint.note, u"—"_s);
    }
    return out;
}

// Adds three rows whatever is known: size, imports and start-up under Wine. What could not be
// found out gets its reason and a dash, so the table keeps its shape.
QString windowsTargets(const QList<StartupRow>& wine, const WindowsProgram& windows) {
    QString out;
    const QString sizeTarget = u"`carpaint.exe` at most %1 MiB"_s.arg(kMaxExeMiB, 0, 'f', 1);
    if (windows.bytes) {
        const double mib = static_cast<double>(*windows.bytes) / (1024.0 * 1024.0);
        out += row(sizeTarget, u"%1 MiB (%2 bytes)"_s.arg(mib, 0, 'f', 2).arg(*windows.bytes),
                   verdict(mib <= kMaxExeMiB));
    } else {
        out += row(sizeTarget, u"not built"_s, u"—"_s);
    }
    const QString importsTarget = u"`carpaint.exe` needs no DLL beside it"_s;
    if (windows.imports) {
        QStringList own;
        for (const QString& name : *windows.imports) {
            if (!isSystemDll(name)) {
                own.append(name);
            }
        }
        // Lists the full set of imports when they are all system DLLs, and only the others when
        // there are some, so that a miss names what would have to be shipped.
        out += row(importsTarget,
                   (own.isEmpty() ? u"imports system DLLs only: "_s : u"also imports "_s) +
                       (own.isEmpty() ? *windows.imports : own).join(u", "_s),
                   verdict(own.isEmpty()));
    } else {
        out += row(importsTarget, windows.bytes ? u"no objdump"_s : u"not built"_s, u"—"_s);
    }

    const StartupRow& bareWin32 = wine[kBareWin32Row];
    const StartupRow& carpaintExe = wine[kCarpaintExeRow];
    const QString wineTarget =
        u"time to the welcome window under Wine at most %1 x the bare Win32 window"_s.arg(
            kMaxWineStartupRatio, 0, 'f', 1);
    if (bareWin32.ms && carpaintExe.ms) {
        const double ratio = *carpaintExe.ms / *bareWin32.ms;
        out += row(wineTarget, u"%1 x"_s.arg(ratio, 0, 'f', 2),
                   verdict(ratio <= kMaxWineStartupRatio));
    } else {
        out += row(wineTarget, carpaintExe.ms ? bareWin32.note : carpaintExe.note, u"—"_s);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // At least one counted round, because no rounds would leave the medians without values. toInt
    // gives 0 for text that isn't a number, so "--rounds=abc" runs one round.
    const int rounds = std::max(1, argument(args, u"rounds"_s, u"8"_s).toInt());
    const int startupRounds = std::max(1, argument(args, u"startup_rounds"_s, u"7"_s).toInt());
    // Holds the temporary folder until main returns and then deletes it with its contents. It
    // stays empty when --work_dir is given, so a folder of the user's own is kept.
    std::optional<QTemporaryDir> own;
    QString workDir = argument(args, u"work_dir"_s, QString());
    const QString windowsBuild = argument(args, u"windows_build"_s, QString());
    if (workDir.isEmpty()) {
        own.emplace(QDir::tempPath() + u"/carpaint-bench-XXXXXX"_s);
        workDir = own->path();
    }
    const QString root = workDir + u"/games"_s;
    // Names must match exactly, without spaces. An unknown name is ignored as long as a known one
    // stands beside it; if none is known, the run stops below with code 2.
    const QStringList named = argument(args, u"only"_s, u"files,qt,wine,picture"_s).split(u',');
    const Tables only{named.contains(u"files"_s), named.contains(u"qt"_s),
                      named.contains(u"wine"_s), named.contains(u"picture"_s)};
    if (!only.files && !only.qt && !only.wine && !only.picture) {
        progress(u"--only: files, qt, wine, picture or some of them, comma-separated\n"_s);
        return 2;
    }

    QElapsedTimer clock;
    clock.start();
    std::optional<QList<FileFigures>> files;
    QStringList differences;
    if (only.files) {
        progress(u"laying out the colour files in %1\n"_s.arg(root));
        if (!QDir().mkpath(root) || !bench::writeGameFolders(root.toStdString())) {
            progress(u"cannot lay out the colour files in %1\n"_s.arg(root));
            return 1;
        }
        files = measureFiles(root, rounds);
        // Leaves before anything has gone to stdout, so a failed run doesn't produce half a
        // report.
        if (!files) {
            return 1;
        }
        differences = outputDifferences(root, *files);
    }
    QList<StartupRow> startup = qtStartupRows();
    QList<StartupRow> wine = wineStartupRows(windowsBuild, workDir + u"/wineprefix"_s);
    // A start-up table that wasn't asked for is switched off through its notes: measureStartup
    // passes over rows that have one.
    if (!only.qt) {
        noteAll(startup, u"not run"_s);
    }
    if (!only.wine) {
        noteAll(wine, u"not run"_s);
    }
    measureAllStartups(startup, wine, workDir, startupRounds);
    const WindowsProgram windows = inspectWindowsProgram(windowsBuild);
    constexpr int kFrameRepetitions = 9;
    const std::optional<QList<FrameRow>> frames =
        only.picture ? measureFrames(kFrameRepetitions) : std::nullopt;

    // Printing begins only now that the measuring is over, so writing the report can't disturb the
    // timings.
    print(u"Machine: %1.\n\n"_s.arg(machine(workDir)));
    if (files) {
        for (const FileFigures& f : *files) {
            print(fileTable(f, rounds));
        }
        print(differences.isEmpty()
                  ? u"The copy holds the rewritten file byte for byte, and so does sed's file for "
                    u"the CR LF files.\n\n"_s
                  : u"**Outputs differ** from the rewritten file: %1.\n\n"_s.arg(
                        differences.join(u", "_s)));
    }
    if (only.qt) {
        print(startupTable(u"Time to the first window on screen (Xvfb)"_s, startup, startupRounds));
    }
    if (only.wine) {
        print(startupTable(u"Time to the first window on screen under Wine (Xvfb)"_s, wine,
                           startupRounds));
    }
    if (frames) {
        print(frameTable(*frames, kFrameRepetitions));
    }
    print(u"### Targets\n\n| target | figure | |\n|---|---|---|\n"_s);
    // The parts follow the order of the tables above. files and frames are empty when their table
    // wasn't picked, and their targets are then left out.
    print((files ? fileTargets(*files) : QString()) + (only.qt ? qtTargets(startup) : QString()) +
          (only.wine ? windowsTargets(wine, windows) : QString()) +
          (frames ? frameTargets(*frames) : QString()));
    print(u"\nWhole run: %1 s.\n"_s.arg(clock.elapsed() / 1000));
    // Only differing outputs make the code 1 here. Missed targets and programs that could not be
    // timed show in the report alone, and without the files table there is nothing to differ.
    return differences.isEmpty() ? 0 : 1;
}
