#include "repaint_check.h"

#include "game_folder.h"
#include "game_vehicle_list.h"
#include "paint_job.h"
#include "platform.h"
#include "settings_files.h"
#include "vehicle_list.h"

#include <algorithm>
#include <vector>

namespace wizard {

namespace {

constexpr std::string_view kViceCityWord = "vc";
constexpr std::string_view kGta3Word = "gta3";
constexpr std::string_view kSanAndreasWord = "gtasa";

bool inTheGamesList(const std::string& vehicle, const std::string& gameFolder,
                    const std::string& vehicleListFolder, files::Game game, bool& listRead) {
    bool found = false;
    listRead =
        readGameVehicleList(game, gameFolder, vehicleListFolder, [&](const std::string& name) {
            found = found || name == vehicle;
        }).result == files::VehicleListResult::AllRead;
    return found;
}

// The candidate is the caller's file, and a file of its own folder: a link
// there would hand the rewrite whatever it points to.
bool isTheFile(const GameFile& candidate, const std::string& callersFinalPath) {
    if (candidate.colourFile.empty() ||
        platform::entryKindAt(candidate.colourFile) == platform::EntryKind::Link) {
        return false;
    }
    const std::optional<std::string> final = platform::finalPath(candidate.colourFile);
    return final && *final == callersFinalPath;
}

}  // namespace

std::string_view gameWord(files::Game game) {
    switch (game) {
        case files::Game::ViceCity:
            return kViceCityWord;
        case files::Game::Gta3:
            return kGta3Word;
        case files::Game::SanAndreas:
            return kSanAndreasWord;
    }
    return kViceCityWord;
}

std::optional<files::Game> gameOfWord(std::string_view word) {
    if (word == kViceCityWord) {
        return files::Game::ViceCity;
    }
    if (word == kGta3Word) {
        return files::Game::Gta3;
    }
    if (word == kSanAndreasWord) {
        return files::Game::SanAndreas;
    }
    return std::nullopt;
}

core::ColourFileRules colourRulesOf(files::Game game) {
    return game == files::Game::SanAndreas ? core::ColourFileRules::SanAndreas
                                           : core::ColourFileRules::Gta3AndViceCity;
}

CheckedRepaint checkRepaint(const RepaintRequest& request, const std::string& vehicleListFolder,
                            const GamePlaces& places) {
    const std::optional<files::Game> game = gameOfWord(request.game);
    if (!game) {
        return {RepaintRefusal::UnknownGame, {}};
    }
    // A relative folder would be another one in a process started elsewhere.
    const std::string& folder = request.gameFolder;
    if (folder.empty() || !files::isUsablePath(folder) ||
        !platform::nativePath(folder).is_absolute() || !platform::isFolder(folder)) {
        return {RepaintRefusal::NoGameFolder, {}};
    }
    bool listRead = false;
    if (!inTheGamesList(request.vehicle, folder, vehicleListFolder, *game, listRead)) {
        return {listRead ? RepaintRefusal::UnknownVehicle : RepaintRefusal::NoVehicleList, {}};
    }
    // San Andreas' table holds 128 colours, and the game writes past it for
    // more: no index of its may go beyond, whatever its file's palette says. A
    // line of four colours a variant is one of pairs too: whether the
    // vehicle's section takes it is the rewrite's to tell, from the file.
    const std::size_t tableSize = core::paletteLimitOf(colourRulesOf(*game));
    if (!core::isPaintJobLine(request.paintJobLine, request.vehicle) ||
        std::ranges::any_of(
            core::vehicleLineNumbers(request.paintJobLine),
            [&](std::int32_t index) { return static_cast<std::size_t>(index) >= tableSize; })) {
        return {RepaintRefusal::NotAPaintJob, {}};
    }
    if (const core::NewColours& added = request.newColours;
        !added.empty() &&
        (added.firstIndex < 0 || static_cast<std::size_t>(added.firstIndex) >= tableSize ||
         added.colours.size() > tableSize - static_cast<std::size_t>(added.firstIndex))) {
        return {RepaintRefusal::BadNewColours, {}};
    }
    const std::optional<std::string> callers = files::isUsablePath(request.colourFile)
                                                   ? platform::finalPath(request.colourFile)
                                                   : std::nullopt;
    if (!callers) {
        return {RepaintRefusal::NoColourFile, {}};
    }
    // The files the wizard would repaint for that folder, cheapest first: the
    // Mod Loader walk reads many files, and only a mod's file needs it.
    const GameFile own{core::colourFileOf(folder), folder, false};
    if (isTheFile(own, *callers)) {
        return {RepaintRefusal::None, own};
    }
    if (const GameFile copy = findGameFile(folder, *game, places);
        copy.virtualStoreCopy && isTheFile(copy, *callers)) {
        return {RepaintRefusal::None, copy};
    }
    if (const std::optional<GameFile> mods =
            findModLoaderColours(folder, request.vehicle).wholeFileToRepaint();
        mods && isTheFile(*mods, *callers)) {
        return {RepaintRefusal::None, *mods};
    }
    return {RepaintRefusal::ForeignFile, {}};
}

core::RewriteResult rewriteResultOf(RepaintRefusal refusal) {
    switch (refusal) {
        case RepaintRefusal::None:
            return core::RewriteResult::Success;
        case RepaintRefusal::NoGameFolder:
            return core::RewriteResult::PathFailure;
        case RepaintRefusal::NoColourFile:
            return core::RewriteResult::OtherFailure;
        case RepaintRefusal::UnknownGame:
        case RepaintRefusal::NoVehicleList:
        case RepaintRefusal::UnknownVehicle:
        case RepaintRefusal::NotAPaintJob:
        case RepaintRefusal::ForeignFile:
        case RepaintRefusal::BadNewColours:
            break;
    }
    return core::RewriteResult::Refused;
}

core::RewriteResult repaintChecked(const RepaintRequest& request,
                                   const std::string& vehicleListFolder, const GamePlaces& places,
                                   core::KeptOriginal* kept) {
    const CheckedRepaint checked = checkRepaint(request, vehicleListFolder, places);
    if (checked.refusal != RepaintRefusal::None) {
        return rewriteResultOf(checked.refusal);
    }
    // Always the rewrite that checks the line's colours against the palette: a
    // caller's line may name any index of the table.
    return core::RewriteColourFile(
        colourRulesOf(*gameOfWord(request.game)), checked.file.colourFile, checked.file.folder,
        request.vehicle, request.paintJobLine, request.newColours, core::Original::Keep, kept);
}

}  // namespace wizard
