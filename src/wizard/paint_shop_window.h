#pragma once

#include "colour_catalogue.h"
#include "colour_file_rewriter.h"
#include "game_colour_file.h"
#include "game_file.h"
#include "paint_job.h"
#include "program_folder.h"
#include "settings_files.h"
#include "vehicle_list.h"
#include "vehicle_source.h"
#include "window.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wizard {

extern const WindowTable kPaintShopWindow;
// San Andreas' vehicles are neither in its folder nor in its list beside the
// program: the wizard cannot go on.
extern const Message kNoSanAndreasVehicles;
// The other-failure box: a colour file that could not be written.
extern const Message kSomethingWrong;
// Something else stood at the original's name: the original is kept as `name`.
Message originalKeptAside(const std::string& name);
// " 24.12.2026 в 18:30": when the original was kept, in local time, as the
// boxes say it after "сохранил"; empty when it cannot be told.
std::string keptWhen(const std::optional<std::int64_t>& keptAt);
// The original `name` kept before the first repaint is changed or gone, so the
// repaint just done kept nothing in its place: the way back is lost.
Message originalLost(const std::string& name, const std::optional<std::int64_t>& keptAt);
// Another carpaint holds the folder's lock: nothing was changed.
extern const Message kAnotherRepaint;
// What stands at the lock's (data\carcols.lock) or the temporary file's
// (data\carcols_mod.dat) name of the folder that holds the colour file, named
// as it is there when told: nothing was changed.
Message lockInTheWay(const std::string& colourFolder);
Message tempInTheWay(const std::string& colourFolder);

// The paint shop: a vehicle, two colour slots with their shades, the variants
// built so far, and the commands that add a variant or apply the paint job. The
// working store is a hidden frame of text boxes, as the table has it.
class форма_покраски final : public Window {
  public:
    enum class LoadOutcome { Loaded, ProgramEnded };

    // The picture takes its vehicles from `vehicles`.
    форма_покраски(Desktop& desktop, std::string dataFolder,
                   std::shared_ptr<VehicleSource> vehicles = gameVehicles());

    // Fills the lists for the game the welcome window's options name. Ends the
    // program when that game's vehicle list is missing.
    LoadOutcome Load(const files::GameChoice& welcomeOptions);
    // The colour file and the game folder, handed over by the welcome window.
    void setPaths(const std::string& colourFile, const std::string& gameFolder);
    // The same for the file the game reads, which may lie outside the game
    // folder. San Andreas' vehicles are read here, from that folder: it ends
    // the program when there are none to be had.
    LoadOutcome useGameFile(const GameFile& file, const std::string& gameFolder);
    // Says once, when the paint shop has opened, that the game reads a file
    // other than the one of the folder the player named.
    void TellTheGameFile();

  protected:
    void onClick(std::string_view control) override;
    void onPick(std::string_view control) override;
    void onChipPress(std::string_view control, std::size_t chip) override;
    void onPictureSize(std::string_view control, int width, int height) override;
    void onPicturePress(std::string_view control, int x, int y) override;
    void onPictureDrag(std::string_view control, int x, int y) override;
    void onPictureRelease(std::string_view control) override;
    void onArrowKey(std::string_view control, Arrow arrow) override;

  private:
    void Combo1_Click();
    bool LoadCarlistVC();
    bool LoadCarlistGTA3();
    bool LoadCarlist(files::Game game);
    bool LoadCarlistSA(const std::string& gameFolder);
    // What a list read means for the shop; false when the program has ended.
    bool TakeVehicleList(files::Game game, files::VehicleListResult read);
    void кнопка_отменить_Click();
    void ConfirmCloseShop();
    void FillColourList();
    void кнопка_применить_Click();
    void кнопка_след_раскраска_Click();
    void комбо_оттенки1_Click();
    void комбо_оттенки2_Click();
    void комбо_цвет1_Click();
    void FillShadeList1(core::ShadeRange range);
    void ApplyBasicColour();
    void комбо_цвет2_Click();
    void FillShadeList2(core::ShadeRange range);

    // "Свой цвет…" of either slot: the system's chooser, then the colour's number.
    void кнопка_свой_цвет1_Click();
    void кнопка_свой_цвет2_Click();
    void кнопка_свой_цвет3_Click();
    void кнопка_свой_цвет4_Click();
    void ChooseOwnColour(const char* colourList, const char* colourBox, const char* shadeList);
    // The number the chosen colour takes: the palette's own, one chosen
    // before, or a new one after them; nothing (a box said why) when the
    // palette can take no more.
    std::optional<int> NumberOf(core::Rgb colour);
    // The slot shows colour `index` as the lists would: a basic colour, a
    // group and its shade, or an entry of its own.
    void ShowColourNumber(const char* colourList, const char* shadeList, int index);
    // The colour of a number: the palette's, or one chosen in this shop.
    std::optional<core::Rgb> ColourOf(int index) const;
    std::vector<core::Rgb> ColoursAtHand() const;
    // "Родные цвета": the picked vehicle's pairs from the kept original, as
    // the paint job.
    void кнопка_родные_цвета_Click();
    void TakeOriginalSanAndreasColours(const std::string& vehicle, const std::string& folder);
    // `fourColours`: its variants are San Andreas' fours of car4.
    void TakeOriginalJob(const core::PaintJob& job, bool fourColours = false);
    // The colours chosen in this shop that the paint job names, to be added
    // to the palette with it.
    core::NewColours NewColoursOfJob() const;
    // The file's palette is no longer as long as when the colours of this
    // shop were numbered: they, and whatever names them, go.
    void ForgetNewColours();

    // Both colour lists' Click: the slot's controls, then its shade-list filler.
    void ColourPicked(const char* colourList, const char* colourBox, const char* shadeList,
                      void (форма_покраски::*fillShadeList)(core::ShadeRange));
    // What the lists show now, as the paint job is checked and built from it.
    core::VariantChoice CurrentChoice() const;
    core::FourColourChoice CurrentFourColours() const;
    bool ValidateVariant();
    void AddVariant();
    void FillShadeList(const char* colourBox, const char* shadeList, core::ShadeRange range);

    // What carpaint adds to the paint shop: the palette's swatches in the
    // lists, the vehicle's colours now, the game's limit on variants.
    void ReadColourFile();
    void ShowSwatches(const char* list);
    void ShowCurrentColours(const std::string& vehicle);
    // San Andreas: the vehicle's variants of two or four colours.
    void ShowSanAndreasColours(const std::string& vehicle);
    // The paint job is of four colours a variant: a San Andreas vehicle whose
    // line the game takes from car4.
    bool FourColours() const;
    bool FourColours(const std::string& vehicle) const;
    void ShowColoursThreeAndFour();
    // "12," of a list's palette colour; empty for any other item.
    std::string PaletteToken(const std::string& item) const;
    void TellTheGamesLimit();
    std::string ColourFolder() const;
    // The usual box of a repaint's result; `rightsAsked` once administrator
    // rights have been asked for.
    void ShowRewriteResult(core::RewriteResult result, bool rightsAsked = false);
    bool TellTheRightToWrite();
    std::optional<GameFile> TellModLoader();

    // The picture of the vehicle: the vehicle read, the pair it shows, its turn.
    void LoadVehicle(const std::string& name);
    std::pair<std::optional<int>, std::optional<int>> ShownPair() const;
    std::pair<std::optional<int>, std::optional<int>> ShownThirdAndFourth() const;
    render::Rgb PaletteColour(std::optional<int> index, render::Rgb unknown) const;
    void TurnTo(float turn);
    void ShowPicture();

    const std::string m_dataFolder;              // the vehicle lists'
    files::Game m_game = files::Game::ViceCity;  // whose list was loaded

    // The slot a colour pick works on: a colour list, its token box, its shade list.
    const char* active_colour_list = nullptr;
    const char* active_colour_box = nullptr;
    const char* active_shade_list = nullptr;
    std::int16_t variant_number = 0;
    std::string paint_job_vehicle;
    // Its variants are of four colours: San Andreas' car4, as its first said.
    bool m_jobFourColours = false;
    // The palette of the colour file and its vehicles' pairs, when it has a palette.
    std::optional<core::GameColours> m_colours;
    // The file could be read as the paint shop opened, and where its palette
    // can take new colours.
    bool m_colourFileRead = false;
    core::PaletteRoom m_room = core::PaletteRoom::NoSection;
    // Colours chosen in this shop that the palette lacks: each takes the
    // number after the palette's last, in the order chosen, and goes into the
    // file with the paint job. `m_newFrom` is the palette's size they count on.
    std::vector<core::Rgb> m_newColours;
    std::size_t m_newFrom = 0;
    // The paint job is the kept original's pairs, as "Родные цвета" put it:
    // Apply writes it as it stands, until the player chooses anew.
    bool m_jobIsOriginal = false;
    // San Andreas' colour file as that game reads it: its vehicles' variants.
    std::optional<core::SanAndreasColours> m_sanAndreas;
    bool m_vehiclesLoaded = false;  // San Andreas' list, read once its folder is known
    // The paint job has one vehicle a window: said once for it.
    bool m_ninthVariantTold = false;
    // The file the game reads and the folder that holds it as data\carcols.dat;
    // the folder is the game folder's own until useGameFile says otherwise.
    GameFile m_gameFile;
    // The file the repaint under way writes: the game's, or a mod's.
    GameFile m_writing;

    // What the background jobs of the picture hold between them, touched by
    // them alone: the source, and the one vehicle read last.
    struct HeldVehicle {
        std::shared_ptr<VehicleSource> vehicles;
        std::string folder;
        std::string name;
        std::optional<model::Vehicle> vehicle;
        std::string whyNot;
    };
    // A frame as a background job drew it, or why there is none.
    struct DrawnPicture {
        render::Image image;
        std::string whyNot;
        bool overtaken = false;  // a later frame was asked for before it began
    };
    std::shared_ptr<HeldVehicle> m_held;
    // The number of the frame asked for last: every other one is left undrawn.
    std::shared_ptr<std::atomic<std::uint64_t>> m_latestFrame =
        std::make_shared<std::atomic<std::uint64_t>>(0);
    std::string m_pictureVehicle;  // the vehicle the picture is of
    std::string m_pictureShown;    // the vehicle of the frame on show, if any
    std::string m_whyNoPicture;
    // The picked vehicle's pairs as the chips show them.
    std::vector<core::ColourPair> m_currentPairs;
    std::vector<core::ColourQuad> m_currentQuads;  // San Andreas' variants, of four colours
    std::size_t m_chip = 0;                        // the chip the picture shows...
    bool m_chipPressed = false;     // ...over the chosen colours, since it was pressed
    float m_turn = 0.0F;            // degrees, 0 to 360
    std::optional<int> m_dragFrom;  // where the mouse went down, while it is held
    float m_dragTurn = 0.0F;        // the turn when it went down
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
};

}  // namespace wizard
