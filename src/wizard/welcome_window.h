#pragma once

#include "game_file.h"
#include "game_finder.h"
#include "original_colour_file.h"
#include "program_places.h"
#include "vehicle_source.h"
#include "window.h"

#include <memory>
#include <optional>
#include <string>

namespace wizard {

inline constexpr char kNoGameFolder[] = "ПУТЬ К КАТАЛОГУ ИГРЫ НЕ ВЫБРАН";
// Whether the program's welcome window offers San Andreas beside the seed's
// two games; tests of the seed's windows leave it out.
inline constexpr bool kOfferSanAndreas = true;

extern const WindowTable kWelcomeWindow;

// The way back's box where what stands for the original is not put back: no
// original, one gone, changed or unreadable. Nothing for a trusted one.
std::optional<Message> wayBackRefused(const core::OriginalFile& original);
// The way back's box once it has run for the folder that holds the colour file.
Message wayBackResult(core::RestoreResult result, const core::OriginalFile& original,
                      const std::string& folder);

// The welcome window: which game, where its folder is, and the hand-over to the
// paint shop.
class форма_Привет final : public Window {
  public:
    // `places` say where the folder picker looks for the game's installs;
    // the paint shop's picture takes its vehicles from `vehicles`. San
    // Andreas' option shows, is restored and saved only where it is offered.
    форма_Привет(Desktop& desktop, files::ProgramPlaces folders,
                 GamePlaces places = GamePlaces::ofThisMachine(),
                 std::shared_ptr<VehicleSource> vehicles = gameVehicles(),
                 bool offerSanAndreas = kOfferSanAndreas);

    // Shows the folder picker, opened on `startFolder` when there is one; the
    // confirmed folder, or on cancel the last one.
    std::string BrowseForFolder(const std::string& sPrompt, const std::string& startFolder = {});
    // Restores the game choice and that game's folder; runs once, before showing.
    void Load();

  protected:
    void onClick(std::string_view control) override;
    void Unload() override;

  private:
    void кнопка_выбери_путь_к_карколсу_Click();
    void кнопка_выход_Click();
    void кнопка_продолжить_Click();
    void оптион_вайс_сити_Click();
    void LoadGamePath(const std::string& gameFolderFile);
    void оптион_гта_3_Click();
    void кнопка_вернуть_как_было_Click();
    void оптион_сан_андреас_Click();
    // The game of the option pressed; nothing while none is.
    std::optional<files::Game> ChosenGame() const;
    std::string foundGameFolder();
    // The file the chosen game reads for that folder.
    GameFile gameFileOf(const std::string& folder) const;
    std::string gameFolderFileToRead(files::Game game) const;
    void saveGameFolder(files::Game game) const;

    const files::ProgramPlaces m_folders;
    const GamePlaces m_places;
    const std::shared_ptr<VehicleSource> m_vehicles;
    const bool m_offerSanAndreas;
    std::string path_to_game;
};

}  // namespace wizard
