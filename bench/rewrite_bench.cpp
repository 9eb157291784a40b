// The colour-file rewrite beside what a user could do instead: a plain copy
// (the floor) and sed, each on the same synthetic colour files and flushed to
// disk the same way.
//
//   carpaint_bench [--colour_files=DIR] [benchmark flags]
//
// DIR holds the game folders that writeGameFolders() lays out, and those it
// lacks are laid out first; without it they are made in a temporary folder.
// Every case reports bytes per second and peak_MiB, the highest resident memory
// of whatever did the work.

#include "colour_file_rewriter.h"
#include "colour_files.h"
#include "process_stats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using bench::ColourFileCase;

QString g_root;

// Enough iterations for a small file to be timed well, one for a large one.
int iterationsFor(const ColourFileCase& c) {
    constexpr qint64 kBytesPerCase = 10 * 1024 * 1024;
    return static_cast<int>(std::max<qint64>(1, kBytesPerCase / c.bytes));
}

QString outputFile(const ColourFileCase& c, const char* name) {
    return bench::gameFolder(g_root, c) + u'/' + QLatin1StringView(name);
}

int openOutput(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                  0644);
}

// A child's own peak, through GNU time: what wait4() reports for a child counts
// the memory of the process that spawned it, too. Run once more, untimed.
qint64 peakOfTool(const QStringList& argv, const QString& output) {
    QTemporaryDir dir(g_root + u"/time-XXXXXX"_s);
    const QString report = dir.path() + u"/peak"_s;
    const int fd = output.isEmpty() ? -1 : openOutput(output);
    const bool ran =
        bench::runChild(QStringList{u"time"_s, u"-f"_s, u"%M"_s, u"-o"_s, report} + argv, fd)
            .succeeded;
    if (fd >= 0) {
        ::close(fd);
    }
    QFile file(report);
    if (!ran || !file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    return file.readAll().trimmed().toLongLong() * 1024;  // kB
}

void finish(benchmark::State& state, qint64 bytes, qint64 peakBytes) {
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["peak_MiB"] = bench::toMiB(peakBytes);
}

// Each rewrite leaves the file in the shape it found it (the vehicle's line
// already is the paint job after the first one), so it is rewritten in place.
void rewrite(benchmark::State& state, const ColourFileCase& c) {
    const QString colourFile = bench::colourFileJoined(g_root, c);
    const QString gameFolder = bench::gameFolder(g_root, c);
    const QString vehicle = QString::fromLatin1(bench::kVehicle);
    const QString paintJob = QString::fromLatin1(bench::kPaintJob);
    const qint64 bytes = QFileInfo(bench::colourFile(g_root, c)).size();
    bench::restartPeakResident();
    for (auto _ : state) {
        if (core::RewriteColourFile(colourFile, gameFolder, vehicle, paintJob) !=
            core::RewriteResult::Success) {
            state.SkipWithError("the rewrite failed");
            return;
        }
    }
    finish(state, bytes, bench::peakResidentBytes());
}

// The floor: the same bytes through read and write, flushed to disk. Each run
// replaces the copy that the run before left, as the rewrite replaces the colour
// file, so both let go of the same amount of disk.
void copy(benchmark::State& state, const ColourFileCase& c) {
    const QString input = bench::colourFile(g_root, c);
    const QString output = outputFile(c, "copy.dat");
    const QStringList dd{u"dd"_s, u"if="_s + input, u"of="_s + output, u"bs=64K"_s,
                         u"conv=fsync"_s};
    const qint64 bytes = QFileInfo(input).size();
    for (auto _ : state) {
        if (!bench::runChild(dd).succeeded) {
            state.SkipWithError("dd failed");
            return;
        }
    }
    finish(state, bytes, peakOfTool(dd, QString()));
}

// What a user at a shell would do: sed the vehicle's line into a new file, then
// flush it. Bytes, not characters: the file is in an 8-bit code page, which a
// UTF-8 locale would not match.
void sed(benchmark::State& state, const ColourFileCase& c) {
    const QString input = bench::colourFile(g_root, c);
    const QString output = outputFile(c, "sed.dat");
    const QString script = u"s/^%1([,[:blank:]][^\\r]*)?(\\r?)$/%2\\2/"_s.arg(
        QLatin1StringView(bench::kVehicle), QLatin1StringView(bench::kPaintJob));
    const QStringList sedLine{u"sed"_s, u"-E"_s, script, input};
    const QStringList bytesOnly{u"LC_ALL=C"_s};
    const qint64 bytes = QFileInfo(input).size();
    for (auto _ : state) {
        const int fd = openOutput(output);
        const bool ran = fd >= 0 && bench::runChild(sedLine, fd, bytesOnly).succeeded;
        const bool flushed = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        if (!ran || !flushed) {
            state.SkipWithError("sed failed");
            return;
        }
    }
    finish(state, bytes, peakOfTool(QStringList{u"env"_s} + bytesOnly + sedLine, output));
}

void registerCases() {
    using Case = void (*)(benchmark::State&, const ColourFileCase&);
    const std::pair<const char*, Case> tools[] = {
        {"Rewrite", &rewrite}, {"Copy", &copy}, {"Sed", &sed}};
    // File by file, the three tools in turn.
    for (const ColourFileCase& c : bench::colourFileCases()) {
        for (const auto& [tool, run] : tools) {
            const std::string name = std::string(tool) + '/' + c.name.toStdString();
            benchmark::RegisterBenchmark(name.c_str(), run, c)
                ->Iterations(iterationsFor(c))
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const QString flag = u"--colour_files="_s;
        if (arg.startsWith(flag)) {
            g_root = arg.mid(flag.size());
        } else {
            std::fprintf(stderr, "%s: unknown argument %s\n", argv[0], argv[i]);
            return 2;
        }
    }
    std::optional<QTemporaryDir> own;
    if (g_root.isEmpty()) {
        own.emplace(QDir::tempPath() + u"/carpaint-bench-XXXXXX"_s);
        g_root = own->isValid() ? own->path() : QString();
    }
    if (g_root.isEmpty() || !bench::writeGameFolders(g_root)) {
        std::fprintf(stderr, "%s: cannot lay out the colour files\n", argv[0]);
        return 1;
    }
    registerCases();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
