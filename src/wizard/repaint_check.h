#pragma once

#include "colour_file_rewriter.h"
#include "game_file.h"
#include "game_finder.h"
#include "program_folder.h"

#include <optional>
#include <string>
#include <string_view>

// A repaint asked for from outside the paint shop (the run with administrator
// rights, a command line), checked before anything is touched. Nothing of
// what the caller hands over is taken on trust: the colour file is worked out
// again from the game folder, as the wizard finds it, and the caller's file
// must be that one; the vehicle must be one of the game's list, and the line
// one that the paint shop's composer writes for it.
namespace wizard {

// The word for each game on carpaint's command lines.
std::string_view gameWord(files::Game game);
std::optional<files::Game> gameOfWord(std::string_view word);

// Which loader reads the game's colour file: San Andreas' own, or that of
// the first two games.
core::ColourFileRules colourRulesOf(files::Game game);

// A repaint as the caller hands it over.
struct RepaintRequest {
    std::string game;        // gameWord
    std::string gameFolder;  // the folder the player named, joined
    std::string colourFile;  // the file the caller means: the folder's own, its
                             // VirtualStore copy, or the one Mod Loader file
    std::string vehicle;
    std::string paintJobLine;
    // Added to the file's palette with the repaint.
    core::NewColours newColours;
};

enum class RepaintRefusal {
    None,
    UnknownGame,     // no word of gameWord's
    NoGameFolder,    // not a usable full path of a folder that stands there
    NoVehicleList,   // the game's vehicles cannot be read (readGameVehicleList)
    UnknownVehicle,  // no name of that list
    NotAPaintJob,    // no line that the composer writes for the vehicle (San
                     // Andreas': two or four colours a variant, its section
                     // tells which in the rewrite)
    NoColourFile,    // nothing stands at the caller's file
    ForeignFile,     // none of the colour files the wizard finds in the folder,
                     // or one that is a link to somewhere else
    BadNewColours,   // new colours that could not follow any palette: a first
                     // number beyond the table, or more than it holds (San
                     // Andreas' 128, the others' 256)
};

struct CheckedRepaint {
    RepaintRefusal refusal = RepaintRefusal::None;
    // Worked out from the game folder alone: the file to repaint and the folder
    // that holds it as data\carcols.dat, where the original is kept.
    GameFile file;
};

// Reads the game's vehicle list in `vehicleListFolder` and, where the caller's
// file is not the folder's own, what `places` says of the VirtualStore and
// what Mod Loader gives the game. Changes nothing.
CheckedRepaint checkRepaint(const RepaintRequest& request, const std::string& vehicleListFolder,
                            const GamePlaces& places);

// A refused repaint as the rewrite's result: a folder that is not there as
// the rewrite would say it, anything else Refused.
core::RewriteResult rewriteResultOf(RepaintRefusal refusal);

// Checks the request and, when it passes, rewrites the file worked out from
// the folder, keeping the original as the paint shop does.
core::RewriteResult repaintChecked(const RepaintRequest& request,
                                   const std::string& vehicleListFolder, const GamePlaces& places,
                                   core::KeptOriginal* kept = nullptr);

}  // namespace wizard
