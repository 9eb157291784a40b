// A data folder or colour file the player may not write, where Linux itself
// says no: its own box, the window stays, nothing changes; and the way through
// administrator rights as Windows offers it, with the system's part scripted.
#include "elevated_rewrite.h"
#include "expected_boxes.h"
#include "linux_fixtures.h"
#include "platform.h"
#include "wizard_test.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace test;

namespace {

// A palette of 13 colours: the line's indices 0 and 12 are in it.
constexpr char kBefore[] =
    "col\r\n0,0,0\r\n1,1,1\r\n2,2,2\r\n3,3,3\r\n4,4,4\r\n5,5,5\r\n6,6,6\r\n"
    "7,7,7\r\n8,8,8\r\n9,9,9\r\n10,10,10\r\n11,11,11\r\n12,12,12\r\nend\r\n"
    "car\r\ninfernus,1,1\r\nend\r\n";
// The repainted line has the composer's form, with a comma at the end that the line in kBefore
// lacks; the palette is unchanged.
constexpr char kAfter[] =
    "col\r\n0,0,0\r\n1,1,1\r\n2,2,2\r\n3,3,3\r\n4,4,4\r\n5,5,5\r\n6,6,6\r\n"
    "7,7,7\r\n8,8,8\r\n9,9,9\r\n10,10,10\r\n11,11,11\r\n12,12,12\r\nend\r\n"
    "car\r\ninfernus,0,12,\r\nend\r\n";

// The box for a system that offers no administrator rights: an Ok button and the advice to grant
// the right to write or move the game. The folder is quoted as the wizard shows it, with a
// backslash before data.
wizard::Message noRightBox(const std::string& dataFolder) {
    return {"У тебя нет прав на запись в папку \"" + dataFolder +
                "\" или в её carcols.dat, поэтому я ничего не менял. Дай своему пользователю права "
                "на запись туда (или перенеси игру в свою папку) и снова нажми \"Применить "
                "раскраски\".",
            "Нет прав на запись!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok};
}

// The same lack of rights where the rewrite can be run as administrator, so it is a question with
// Yes and No. The flag set afterwards marks Yes as the answer that needs those rights.
wizard::Message askBox(const std::string& dataFolder) {
    wizard::Message ask{"У тебя нет прав на запись в папку \"" + dataFolder +
                            "\" или в её carcols.dat (так бывает, когда игра стоит в Program "
                            "Files), поэтому я пока ничего не менял. Могу перекрасить с правами "
                            "администратора - Windows спросит у тебя разрешения. Попробуем?",
                        "Нет прав на запись!", wizard::BoxIcon::Warning, wizard::BoxButtons::YesNo};
    ask.yesNeedsAdministrator = true;
    return ask;
}

// Expected when the player says Yes but the system's own prompt is turned down. It informs and
// does not report an error, and the player may try again.
const wizard::Message kRefusedBox{
    "Без прав администратора записать не получится, так что я ничего не менял. Захочешь - нажми "
    "\"Применить раскраски\" ещё раз и разреши.",
    "Права не получены", wizard::BoxIcon::Information, wizard::BoxButtons::Ok};
// Expected when the elevated run could not be started at all; unlike a refused prompt, this is
// shown as an error.
const wizard::Message kFailedBox{
    "Не вышло запустить мастер с правами администратора, так что я ничего не менял. Можешь "
    "запустить мастер от имени администратора сам и повторить покраску.",
    "Права не получены", wizard::BoxIcon::Error, wizard::BoxButtons::Ok};

// What becomes of the offer to go on with administrator rights. Each value picks the scripted
// system part and the boxes expected in the switch below.
enum class Elevation {
    // desktop.elevate is left unset, and the wizard then shows its plain box instead of asking.
    NotOffered,
    Declined,
    Accepted,
    // Accepted where something carpaint did not put there stands at the
    // original's name: the elevated run keeps the original under its own.
    AcceptedBesideAStranger,
    // Accepted where a record stands of an original that is gone: the elevated
    // run keeps nothing in its place, and the player is told the way back is lost.
    AcceptedWithTheOriginalLost,
    // The elevated run starts and finishes, but its rewrite has no more rights than before.
    AcceptedButFailing,
    Refused,
    Failing
};

// Repainted also says whether the window closes: the test expects it to stay open exactly when
// nothing was repainted.
struct RightsCase {
    const char* name;
    Elevation elevation;
    bool repainted;
};

}  // namespace

class NoRightToWrite : public WizardTest, public ::testing::WithParamInterface<RightsCase> {};

// The prepared folder is taken away from an unprivileged user, who then asks for a repaint in the
// paint shop. The boxes, the arguments of the elevated run and the window are checked inside that
// run, and the files afterwards from outside it.
TEST_P(NoRightToWrite, HasItsOwnBoxAndChangesNothingUnlessAdministratorRightsWrite) {
    const RightsCase& c = GetParam();
    GameFolder game;
    writeBytes(game.colourFile(), kBefore);
    // Others must be able to pass through the root to reach the game folder, and a temporary
    // folder is commonly open to its owner alone.
    ASSERT_EQ(::chmod(game.root().c_str(), 0755), 0);
    // Ownership is needed because the lambda below changes the data folder's mode itself, and on
    // Linux the owner or root alone may do that.
    for (const fs::path& path : {native(game.gameFolder()), game.dataFolder(), game.colourFile()}) {
        giveToUnprivileged(path);
    }
    // An empty file at the original's name with no record beside it, so nothing marks it as an
    // original that was kept.
    if (c.elevation == Elevation::AcceptedBesideAStranger) {
        writeBytes(game.dataFolder() / "carcols_original.dat", "");
        giveToUnprivileged(game.dataFolder() / "carcols_original.dat");
    }
    // Describes a kept original that does not exist in this folder. The time 1798107300 counts
    // seconds since 1970 and is 24.12.2026 10:15 in UTC, the moment the box further down quotes.
    constexpr char kRecord[] =
        "file=carcols_original.dat\r\nsize=10\r\nfnv1a64=0000000000000000\r\nkept=1798107300\r\n";
    // The box shows the time in the local zone, so the zone is fixed to UTC first; elsewhere the
    // quoted 10:15 would come out shifted.
    if (c.elevation == Elevation::AcceptedWithTheOriginalLost) {
        writeBytes(game.dataFolder() / "carcols_original_record.ini", kRecord);
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
    }
    // Taken after the stranger or the record is laid, so those count as part of what must stay.
    const auto before = snapshot(game.root());
    // The folder as the boxes quote it; data on the next line is the native path of the same
    // folder, for chmod.
    const std::string dataFolder = game.gameFolder() + "\\data";
    const std::string data = utf8(game.dataFolder());

    // Runs as a user whom the mode bits bind, since root would write in spite of them. The return
    // value carries the outcome: 0 is good, 1 a failed expectation, 2 a chmod that failed and 3 a
    // paint shop that did not open.
    const std::optional<int> failed = runUnprivileged([&] {
        // The data folder taken away from the player, as Program Files is.
        if (::chmod(data.c_str(), 0555) != 0) {
            return 2;
        }
        wizard::Window* shop = openPaintShop(false, game.gameFolder());
        if (shop == nullptr) {
            return 3;
        }
        // Administrator rights stand for the folder given back for the one run.
        const auto asAdministrator = [&](const std::vector<std::string>& arguments) {
            ::chmod(data.c_str(), 0755);
            // The real command line handling runs on the arguments the wizard produced, so they
            // have to be complete and correct for the repaint to happen. The folder is closed
            // again afterwards, and the wizard itself never has the right to write.
            const std::optional<int> code =
                wizard::runCommandLine(arguments, programFolder(), places);
            ::chmod(data.c_str(), 0555);
            // Without an exit code -1 is passed on, which cannot be mistaken for one the rewrite
            // gave.
            return code.value_or(-1);
        };
        // Boxes are lined up before the repaint is clicked, in the order they must appear, because
        // the desktop answers them while that click is being handled.
        switch (c.elevation) {
            case Elevation::NotOffered:
                desktop.expectBox(noRightBox(dataFolder));
                break;
            case Elevation::Declined:
                // Set so that the offer is made at all; calling it after No is the failure this
                // case looks for.
                desktop.elevate = [](const std::vector<std::string>&) {
                    ADD_FAILURE() << "elevated after No";
                    return wizard::ElevatedRun{};
                };
                desktop.expectBox(askBox(dataFolder), wizard::BoxAnswer::No);
                break;
            case Elevation::Accepted:
            case Elevation::AcceptedBesideAStranger:
                desktop.elevate = [&](const std::vector<std::string>& arguments) {
                    return wizard::ElevatedRun{wizard::ElevatedRun::Outcome::Finished,
                                               asAdministrator(arguments)};
                };
                desktop.expectBox(askBox(dataFolder), wizard::BoxAnswer::Yes);
                // The notice about the other name of the kept original comes before the box that
                // says the work is done.
                if (c.elevation == Elevation::AcceptedBesideAStranger) {
                    desktop.expectBox(keptAsideBox("carcols_original_1.dat"));
                }
                desktop.expectBox(kDoneBox);
                break;
            case Elevation::AcceptedWithTheOriginalLost:
                desktop.elevate = [&](const std::vector<std::string>& arguments) {
                    return wizard::ElevatedRun{wizard::ElevatedRun::Outcome::Finished,
                                               asAdministrator(arguments)};
                };
                desktop.expectBox(askBox(dataFolder), wizard::BoxAnswer::Yes);
                // The date and time come from the record. The repaint is still carried out, so the
                // usual box for success follows this warning.
                desktop.expectBox(
                    {"Оригинал carcols.dat, который я сохранил 24.12.2026 в 10:15 перед первой "
                     "покраской (файл carcols_original.dat в папке data), с тех пор изменили или "
                     "удалили, так что кнопка \"Вернуть родные цвета\" его уже не вернёт. Новым "
                     "оригиналом я ничего не сохранял: в carcols.dat и так уже не родные цвета. А "
                     "перекраску я сделал, как ты просил.",
                     "Родные цвета уже не вернуть!", wizard::BoxIcon::Warning,
                     wizard::BoxButtons::Ok});
                desktop.expectBox(kDoneBox);
                break;
            case Elevation::AcceptedButFailing:
                // The elevated rewrite itself fails (here: no rights after all): said
                // once, and not asked again.
                desktop.elevate = [&](const std::vector<std::string>& arguments) {
                    // The folder is not opened for this run, unlike in asAdministrator, so the
                    // rewrite meets the same closed folder again. A single box must follow and no
                    // second question, or the offer could go round in circles.
                    return wizard::ElevatedRun{
                        wizard::ElevatedRun::Outcome::Finished,
                        wizard::runCommandLine(arguments, programFolder(), places).value_or(-1)};
                };
                desktop.expectBox(askBox(dataFolder), wizard::BoxAnswer::Yes);
                desktop.expectBox(kSomethingWrongBox);
                break;
            case Elevation::Refused:
                desktop.elevate = [](const std::vector<std::string>&) {
                    return wizard::ElevatedRun{wizard::ElevatedRun::Outcome::Refused, 0};
                };
                desktop.expectBox(askBox(dataFolder), wizard::BoxAnswer::Yes);
                desktop.expectBox(kRefusedBox);
                break;
            case Elevation::Failing:
                desktop.elevate = [](const std::vector<std::string>&) {
                    return wizard::ElevatedRun{wizard::ElevatedRun::Outcome::Failed, 0};
                };
                desktop.expectBox(askBox(dataFolder), wizard::BoxAnswer::Yes);
                desktop.expectBox(kFailedBox);
                break;
        }
        // Chooses the colours and applies them; for this file that gives the line
        // "infernus,0,12,", as the expected arguments show.
        repaintBlackAndRed(*shop, "infernus");
        // A box that was expected but did not come would otherwise pass unnoticed.
        EXPECT_TRUE(desktop.allAnswered());
        EXPECT_EQ(shop->isOpen(), !c.repainted);
        // In the two cases left out nothing is run elevated. In the others exactly one run is
        // expected, even where it was refused or failed, with six arguments and no new colours.
        if (c.elevation != Elevation::NotOffered && c.elevation != Elevation::Declined) {
            // Every path as the player's own process worked it out.
            EXPECT_EQ(desktop.elevatedRuns,
                      (std::vector<std::vector<std::string>>{
                          {"--rewrite", "gta3", game.gameFolder(), game.colourFileJoined(),
                           "infernus", "infernus,0,12,"}}));
        }
        // After a successful repaint the window is closed already, so closing it is left to the
        // other cases.
        if (!c.repainted) {
            shop->closeByUser();
        }
        ::chmod(data.c_str(), 0755);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    ::chmod(data.c_str(), 0755);
    // An empty result means that the unprivileged run gave no outcome, which is kept apart from a
    // run that reported a failure.
    ASSERT_TRUE(failed.has_value()) << "could not run as an unprivileged user";
    EXPECT_EQ(*failed, 0);
    // The repaint went through, but nothing was put at the original's name and the record is byte
    // for byte as laid. Keeping the present file as a new original would pass off colours that are
    // already changed as the native ones.
    if (c.elevation == Elevation::AcceptedWithTheOriginalLost) {
        EXPECT_EQ(readBytes(game.colourFile()), kAfter);
        EXPECT_FALSE(test::exists(game.dataFolder() / "carcols_original.dat"));
        EXPECT_EQ(readBytes(game.dataFolder() / "carcols_original_record.ini"), kRecord);
    } else if (c.elevation == Elevation::AcceptedBesideAStranger) {
        // The stranger is still empty, and the file from before the repaint is kept as
        // carcols_original_1.dat, the name the box gave.
        EXPECT_EQ(readBytes(game.colourFile()), kAfter);
        EXPECT_EQ(readBytes(game.dataFolder() / "carcols_original.dat"), "");
        EXPECT_EQ(readBytes(game.dataFolder() / "carcols_original_1.dat"), kBefore);
    } else if (c.repainted) {
        EXPECT_EQ(readBytes(game.colourFile()), kAfter);
        EXPECT_EQ(readBytes(game.dataFolder() / "carcols_original.dat"), kBefore);
    } else {
        // Covers the whole game root, so a lock or a temporary file left by the failed attempt
        // would be noticed as well.
        EXPECT_EQ(snapshot(game.root()), before);
    }
}

// The true cases are the three in which the scripted run opens the folder; the others leave it
// closed or do not run the rewrite.
INSTANTIATE_TEST_SUITE_P(
    Rights, NoRightToWrite,
    ::testing::Values(
        RightsCase{"OnLinuxNoOffer", Elevation::NotOffered, false},
        RightsCase{"OfferDeclined", Elevation::Declined, false},
        RightsCase{"AdministratorRightsAccepted", Elevation::Accepted, true},
        RightsCase{"AcceptedWithAStrangerAtTheOriginal", Elevation::AcceptedBesideAStranger, true},
        RightsCase{"AcceptedWithTheOriginalLost", Elevation::AcceptedWithTheOriginalLost, true},
        RightsCase{"TheElevatedRewriteFails", Elevation::AcceptedButFailing, false},
        RightsCase{"ThePromptRefused", Elevation::Refused, false},
        RightsCase{"TheElevationFailing", Elevation::Failing, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A colour of the player's own goes to the run with administrator rights with
// the line that names it, and is written with it in the one rewrite.
TEST_F(WizardTest, ANewColourGoesWithTheElevatedRewrite) {
    GameFolder game;
    writeBytes(game.colourFile(), kBefore);
    ASSERT_EQ(::chmod(game.root().c_str(), 0755), 0);
    for (const fs::path& path : {native(game.gameFolder()), game.dataFolder(), game.colourFile()}) {
        giveToUnprivileged(path);
    }
    const std::string dataFolder = game.gameFolder() + "\\data";
    const std::string data = utf8(game.dataFolder());
    const std::optional<int> failed = runUnprivileged([&] {
        if (::chmod(data.c_str(), 0555) != 0) {
            return 2;
        }
        wizard::Window* shop = openPaintShop(false, game.gameFolder());
        if (shop == nullptr) {
            return 3;
        }
        // Opens the folder for the one run and closes it again, so a write by the wizard's own
        // process would still fail.
        desktop.elevate = [&](const std::vector<std::string>& arguments) {
            ::chmod(data.c_str(), 0755);
            const std::optional<int> code =
                wizard::runCommandLine(arguments, programFolder(), places);
            ::chmod(data.c_str(), 0555);
            return wizard::ElevatedRun{wizard::ElevatedRun::Outcome::Finished, code.value_or(-1)};
        };
        pick(*shop, "Combo1", "infernus");
        // Lined up before the click below, which opens the choice of colour and takes this answer.
        desktop.expectColour(core::Rgb{12, 12, 14});
        click(*shop, "кнопка_свой_цвет1");
        // White is entry 1 of this palette, so the line needs the new colour's index first and 1
        // second.
        pick(*shop, "комбо_цвет2", "Белый цвет");
        desktop.expectBox(askBox(dataFolder), wizard::BoxAnswer::Yes);
        desktop.expectBox(kDoneBox);
        click(*shop, "кнопка_применить");
        // The palette ends at 12, so the new colour takes 13. That number stands in the line and
        // again as the first new index, followed by the colour in hexadecimal: 12, 12, 14 is 0C,
        // 0C, 0E.
        EXPECT_EQ(desktop.elevatedRuns,
                  (std::vector<std::vector<std::string>>{{"--rewrite", "gta3", game.gameFolder(),
                                                          game.colourFileJoined(), "infernus",
                                                          "infernus,13,1,", "13", "#0C0C0E"}}));
        ::chmod(data.c_str(), 0755);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    ::chmod(data.c_str(), 0755);
    ASSERT_TRUE(failed.has_value()) << "could not run as an unprivileged user";
    EXPECT_EQ(*failed, 0);
    std::string after = kBefore;
    // The search includes "car" to hit the end that closes the palette; the new entry goes in just
    // before it, as the fourteenth colour.
    after.insert(after.find("end\r\ncar"), "12,12,14\r\n");
    // 12 is the length of "infernus,1,1", which had no comma at the end, while the written line
    // has one.
    after.replace(after.find("infernus,1,1"), 12, "infernus,13,1,");
    EXPECT_EQ(readBytes(game.colourFile()), after);
}

// The file's own read-only mark is no matter of rights: administrator rights
// would not write it either, so none are offered.
TEST_F(WizardTest, AReadOnlyColourFileHasItsOwnBoxAndStaysAsItWas) {
    GameFolder game;
    writeBytes(game.colourFile(), kBefore);
    // Leaves the file without any right to write, while the data folder stays writable, so the
    // mark on the file is the sole obstacle.
    fs::permissions(game.colourFile(), fs::perms::owner_read | fs::perms::group_read);
    // Elevation is available here, so the wizard has to decide against it by itself; calling it
    // fails the test.
    desktop.elevate = [](const std::vector<std::string>&) {
        ADD_FAILURE() << "elevated for a read-only file";
        return wizard::ElevatedRun{};
    };
    wizard::Window* shop = openPaintShop(false, game.gameFolder());
    ASSERT_NE(shop, nullptr);
    // The box names the file and not the folder, and asks the player to take the mark off and
    // apply again.
    desktop.expectBox({"Файл \"" + game.colourFileJoined() +
                           "\" помечен как \"только для чтения\", поэтому я ничего не менял. Сними "
                           "с него эту отметку (в свойствах файла) и снова нажми \"Применить "
                           "раскраски\".",
                       "Файл защищён от записи!", wizard::BoxIcon::Warning,
                       wizard::BoxButtons::Ok});
    repaintBlackAndRed(*shop, "infernus");
    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_TRUE(shop->isOpen());
    // Replacing the file through the writable folder would get round the mark, so the contents are
    // checked and not just the box.
    EXPECT_EQ(readBytes(game.colourFile()), kBefore);
    // Adds the owner's right to write to the mode that is there instead of replacing it, so the
    // file can be handled normally again.
    fs::permissions(game.colourFile(), fs::perms::owner_write, fs::perm_options::add);
    shop->closeByUser();
}
