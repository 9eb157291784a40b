// The colour file's original kept before the first repaint, the way back to it
// from the welcome window, and the repaints the paint shop refuses: a vehicle
// without a line, a line the game would not read whole, an original that
// cannot be kept. And the game's limit of eight variants, told once.
#include "expected_boxes.h"
#include "wizard_test.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

using namespace test;

namespace {

const wizard::Message kAskBox{
    "Вернуть carcols.dat таким, каким он был до первой покраски? Все "
    "раскраски, что ты сделал с тех пор, пропадут.",
    "Возвращаем как было?", wizard::BoxIcon::Question, wizard::BoxButtons::YesNo};
const wizard::Message kRestoredBox{
    "Готово! В carcols.dat снова родные цвета. Запускай игру и проверяй!", "Всё как было!",
    wizard::BoxIcon::Information, wizard::BoxButtons::Ok};
const wizard::Message kNoOriginalBox{
    "В папке data этой игры нет carcols_original.dat - оригинала, который я сохраняю перед "
    "первой покраской. Так что возвращать нечего, я ничего не трогал.",
    "Оригинала нет!", wizard::BoxIcon::Information, wizard::BoxButtons::Ok};
const wizard::Message kNinthBox{
    "Игра берёт только первые восемь вариантов раскраски, так что девятый и все следующие в игре "
    "не появятся. Но раз просишь - добавляю!",
    "Больше восьми игра не покажет!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok};
const wizard::Message kTooLongBox{
    "Раскраска вышла слишком длинной: больше 1023 символов в одной строчке. Игра такую не "
    "переварит и вылетит при запуске, поэтому я ничего не записал. Перезапусти мастер и собери "
    "поменьше вариантов!",
    "Слишком много вариантов!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok};

// The question once carpaint has a record of when it kept the original: the
// tests set that time to 24 December 2026, 10:15 UTC, and read it in UTC.
constexpr char kKeptAtInTheRecord[] = "kept=1798107300";
wizard::Message askBoxKept() {
    wizard::Message ask = kAskBox;
    ask.prompt += " Оригинал я сохранил 24.12.2026 в 10:15.";
    return ask;
}
wizard::Message notTrustedBox(const std::string& name) {
    return {"В папке data лежит " + name +
                ", но это не тот оригинал, что я сохранял перед первой покраской: он пустой, "
                "обрезанный, подменённый или изменённый. Такому я не верю и возвращать его не "
                "стану, так что я ничего не трогал.",
            "Это не мой оригинал!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok};
}

// Local time is UTC for the process from here on.
void readTimesInUtc() {
#ifdef _WIN32
    _putenv_s("TZ", "UTC0");
    _tzset();
#else
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
#endif
}

wizard::Message noLineBox(const std::string& vehicle) {
    return {"В этом carcols.dat нет строчки для \"" + vehicle +
                "\", так что перекрашивать нечего - я ничего не менял. Может, ты указал папку "
                "другой игры?",
            "Нет такого транспорта!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok};
}

constexpr char kWayBack[] = "кнопка_вернуть_как_было";
constexpr char kPathBox[] = "txt_path_to_file_privet";

// The games' own files in small: Vice City's with tabs, GTA III's with its
// comments beside the numbers; both CR LF, as they ship.
const std::string kViceCityFile =
    "#\r\n# carcols.dat\r\n#\r\ncol\r\n0,0,0\t\t# 0 black\r\n245,245,245\t# 1 white\r\n"
    "42,119,161\t# 2 police car blue\r\nend\r\ncar\r\nlandstal,\t4,1,\t123,1\r\n"
    "infernus,\t64,1,\t75,1,\t67,76\r\ncheetah,\t1,1,\t2,2\r\nend\r\n";
const std::string kGta3File =
    "# car colours\r\ncol\r\n0,0,0\t\t\t# black\r\n245,245,245\t\t# white\r\n"
    "104,6,10\t\t# red\r\nend\r\ncar\r\nlandstal\t4,1\t123,1\r\ninfernus\t2,2\t4,4\r\n"
    "cheetah\t10,1\t11,1\r\nend\r\n";

class Original : public WizardTest {
  protected:
    fs::path originalFile() const { return game.dataFolder() / "carcols_original.dat"; }

    // One run of the program: the game and folder, a vehicle and one variant
    // of two basic colours, applied; the done box expected.
    void repaint(bool viceCity, const std::string& vehicle, const std::string& colour) {
        wizard::Window* shop = openPaintShop(viceCity, game.gameFolder());
        ASSERT_NE(shop, nullptr);
        pick(*shop, "Combo1", vehicle);
        pick(*shop, "комбо_цвет1", colour);
        pick(*shop, "комбо_цвет2", colour);
        desktop.expectBox(kDoneBox);
        const int spells = desktop.busySpells();
        click(*shop, "кнопка_применить");
        ASSERT_FALSE(shop->isOpen());
        // The copy of a large file takes a while: the program shows it is working.
        EXPECT_EQ(desktop.busySpells(), spells + 1);
    }
    void repaintExpecting(const std::string& vehicle, const std::vector<wizard::Message>& boxes) {
        wizard::Window* shop = shopWith(vehicle);
        ASSERT_NE(shop, nullptr);
        for (const wizard::Message& box : boxes) {
            desktop.expectBox(box);
        }
        click(*shop, "кнопка_применить");
        EXPECT_TRUE(desktop.allAnswered());
        ASSERT_FALSE(shop->isOpen());
    }
    wizard::Window* shopWith(const std::string& vehicle) {
        wizard::Window* shop = openPaintShop(true, game.gameFolder());
        if (shop != nullptr) {
            pick(*shop, "Combo1", vehicle);
            pick(*shop, "комбо_цвет1", "Чёрный цвет");
            pick(*shop, "комбо_цвет2", "Белый цвет");
        }
        return shop;
    }
    wizard::Window& welcomeAt(const std::string& folder) {
        wizard::Window& welcome = startProgram();
        type(welcome, kPathBox, folder);
        return welcome;
    }
    fs::path recordFile() const { return game.dataFolder() / "carcols_original_record.ini"; }
    // Sets the time in carpaint's record to the one the tests' question names.
    void pinKeptTime() {
        std::string record = readBytes(recordFile());
        const std::size_t at = record.find("kept=");
        ASSERT_NE(at, std::string::npos);
        record.replace(at, record.find("\r\n", at) - at, kKeptAtInTheRecord);
        writeBytes(recordFile(), record);
        readTimesInUtc();
    }
    void expectUntouched(const std::string& colourFile) {
        EXPECT_EQ(readBytes(game.colourFile()), colourFile);
        EXPECT_FALSE(test::exists(originalFile()));
        EXPECT_FALSE(test::exists(game.tempFile()));
    }

    GameFolder game;
};

struct GameCase {
    const char* name;
    bool viceCity;
    const std::string* file;
    const char* record;
    friend void PrintTo(const GameCase& c, std::ostream* os) { *os << c.name; }
};

class OriginalOfEachGame : public Original, public ::testing::WithParamInterface<GameCase> {};

}  // namespace

// As a new user would: two repaints in two runs, then the way back.
TEST_P(OriginalOfEachGame, IsKeptOnceAndTheWayBackRestoresItByteForByte) {
    const std::string& file = *GetParam().file;
    writeBytes(game.colourFile(), file);

    repaint(GetParam().viceCity, "infernus", "Белый цвет");
    EXPECT_EQ(readBytes(originalFile()), file);
    const std::string once = readBytes(game.colourFile());
    EXPECT_NE(once.find("\r\ninfernus,1,1,\r\n"), std::string::npos);

    repaint(GetParam().viceCity, "cheetah", "Голубой цвет");
    EXPECT_EQ(readBytes(originalFile()), file);
    EXPECT_NE(readBytes(game.colourFile()).find("\r\ncheetah,2,2,\r\n"), std::string::npos);

    // Carpaint's record of it: the name, the size and the FNV-1a hash of the bytes.
    const std::string record = readBytes(recordFile());
    EXPECT_NE(record.find(GetParam().record), std::string::npos) << record;
    pinKeptTime();

    wizard::Window& welcome = welcomeAt(game.gameFolder());
    desktop.expectBox(askBoxKept(), wizard::BoxAnswer::Yes);
    desktop.expectBox(kRestoredBox, wizard::BoxAnswer::Ok,
                      [&] { EXPECT_EQ(readBytes(game.colourFile()), file); });
    click(welcome, kWayBack);
    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_EQ(readBytes(game.colourFile()), file);
    EXPECT_EQ(readBytes(originalFile()), file);
    EXPECT_FALSE(test::exists(game.tempFile()));
    // The welcome window stays, as it was.
    EXPECT_TRUE(welcome.isOpen());
    EXPECT_EQ(welcome.text(kPathBox), game.gameFolder());
    welcome.closeByUser();
}

INSTANTIATE_TEST_SUITE_P(Games, OriginalOfEachGame,
                         ::testing::Values(GameCase{"ViceCity", true, &kViceCityFile,
                                                    "\r\nfile=carcols_original.dat\r\nsize=184\r\n"
                                                    "fnv1a64=1071f8c7c26e1a7f\r\n"},
                                           GameCase{"Gta3", false, &kGta3File,
                                                    "\r\nfile=carcols_original.dat\r\nsize=148\r\n"
                                                    "fnv1a64=c6b1736429053c4e\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Original, TheWayBackAnsweredNoChangesNothing) {
    writeBytes(game.colourFile(), "changed\r\n");
    writeBytes(originalFile(), kViceCityFile);
    wizard::Window& welcome = welcomeAt(game.gameFolder());
    desktop.expectBox(kAskBox, wizard::BoxAnswer::No);
    click(welcome, kWayBack);
    EXPECT_EQ(readBytes(game.colourFile()), "changed\r\n");
    EXPECT_EQ(readBytes(originalFile()), kViceCityFile);
    welcome.closeByUser();
}

TEST_F(Original, TheWayBackTakesTheFolderAsContinueTrimsIt) {
    writeBytes(game.colourFile(), "changed\r\n");
    writeBytes(originalFile(), kGta3File);
    wizard::Window& welcome = welcomeAt("  " + game.gameFolder() + "   ");
    desktop.expectBox(kAskBox, wizard::BoxAnswer::Yes);
    desktop.expectBox(kRestoredBox);
    click(welcome, kWayBack);
    EXPECT_EQ(readBytes(game.colourFile()), kGta3File);
    welcome.closeByUser();
}

struct NoWayBackCase {
    const char* name;
    std::string folder;  // "*" for the game folder
    bool original;       // an original kept there
    void (*lay)(const GameFolder& game);
    wizard::Message box;
    // Asked and answered, the original cannot be put in place: this name of
    // the data folder is taken, and told in place of `box`.
    const char* taken = nullptr;
    friend void PrintTo(const NoWayBackCase& c, std::ostream* os) { *os << c.name; }
};

class NoWayBack : public Original, public ::testing::WithParamInterface<NoWayBackCase> {};

// One box, no question, and every file as it was.
TEST_P(NoWayBack, SaysWhyAndChangesNothing) {
    const NoWayBackCase& c = GetParam();
    writeBytes(game.colourFile(), "changed\r\n");
    if (c.original) {
        writeBytes(originalFile(), kViceCityFile);
    }
    c.lay(game);
    const auto before = snapshot(game.root());
    wizard::Window& welcome = startProgram();
    if (c.folder != "<placeholder>") {
        type(welcome, kPathBox, c.folder == "*" ? game.gameFolder() : c.folder);
    }
    if (c.taken != nullptr) {
        desktop.expectBox(kAskBox, wizard::BoxAnswer::Yes);
        desktop.expectBox(nameTakenBox(game.gameFolder() + "\\data\\" + c.taken, "папка", "её",
                                       std::string_view(c.taken) == "carcols.lock"));
    } else {
        desktop.expectBox(c.box);
    }
    click(welcome, kWayBack);
    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_EQ(snapshot(game.root()), before);
    EXPECT_TRUE(welcome.isOpen());
    welcome.closeByUser();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoWayBack,
    ::testing::Values(
        NoWayBackCase{"NoOriginalKept", "*", false, [](const GameFolder&) {}, kNoOriginalBox},
        NoWayBackCase{"AnotherFolder", "/nowhere/at/all", false, [](const GameFolder&) {},
                      kNoOriginalBox},
        NoWayBackCase{"ThePlaceholder", "<placeholder>", true, [](const GameFolder&) {},
                      kNoPathBox},
        NoWayBackCase{"AnEmptyPathBox", "", true, [](const GameFolder&) {}, kNoPathBox},
        // Not the original carpaint kept: told, never put back.
        NoWayBackCase{"AnEmptyFileAtTheOriginalsName", "*", false,
                      [](const GameFolder& game) {
                          writeBytes(game.dataFolder() / "carcols_original.dat", "");
                      },
                      notTrustedBox("carcols_original.dat")},
        NoWayBackCase{"ACutOffOriginal", "*", false,
                      [](const GameFolder& game) {
                          writeBytes(game.dataFolder() / "carcols_original.dat",
                                     kViceCityFile.substr(0, 120));
                      },
                      notTrustedBox("carcols_original.dat")},
        NoWayBackCase{"AFolderAtTheOriginalsName", "*", false,
                      [](const GameFolder& game) {
                          std::filesystem::create_directories(game.dataFolder() /
                                                              "carcols_original.dat");
                      },
                      notTrustedBox("carcols_original.dat")},
        NoWayBackCase{"AnOriginalChangedSinceItWasKept", "*", true,
                      [](const GameFolder& game) {
                          writeBytes(game.dataFolder() / "carcols_original_record.ini",
                                     "file=carcols_original.dat\r\nsize=184\r\n"
                                     "fnv1a64=0000000000000000\r\nkept=1798107300\r\n");
                      },
                      notTrustedBox("carcols_original.dat")},
        NoWayBackCase{"AFolderInPlaceOfTheTemporaryFile", "*", true,
                      [](const GameFolder& game) {
                          std::filesystem::create_directories(game.tempFile() / "inside");
                      },
                      kSomethingWrongBox, "carcols_mod.dat"},
        NoWayBackCase{"AFolderAtTheLock", "*", true,
                      [](const GameFolder& game) {
                          std::filesystem::create_directories(game.dataFolder() / "carcols.lock");
                      },
                      kSomethingWrongBox, "carcols.lock"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// The way back used to copy the file a link there pointed to and say "done".
TEST_F(Original, ALinkAtTheOriginalsNameIsNeverPutBack) {
    writeBytes(game.colourFile(), "changed\r\n");
    writeBytes(game.root() / "other.dat", kViceCityFile);
    std::filesystem::create_symlink(game.root() / "other.dat", originalFile());
    const auto before = snapshot(game.root());
    wizard::Window& welcome = welcomeAt(game.gameFolder());
    desktop.expectBox(notTrustedBox("carcols_original.dat"));
    click(welcome, kWayBack);
    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_EQ(snapshot(game.root()), before);
    welcome.closeByUser();
}
#endif

// The rewrite used to say "done" here with nothing changed.
TEST_F(Original, AVehicleWithoutALineIsRefusedAndTheShopStays) {
    writeBytes(game.colourFile(), kViceCityFile);
    wizard::Window* shop = shopWith("banshee");
    ASSERT_NE(shop, nullptr);
    desktop.expectBox(noLineBox("banshee"));
    click(*shop, "кнопка_применить");
    EXPECT_TRUE(shop->isOpen());
    expectUntouched(kViceCityFile);
    shop->closeByUser();
}

TEST_F(Original, AnOriginalThatCannotBeKeptStopsTheRepaint) {
    writeBytes(game.colourFile(), kViceCityFile);
    const fs::path keptsTemporary = game.dataFolder() / "carcols_original.tmp";
    std::filesystem::create_directories(keptsTemporary / "inside");
    wizard::Window* shop = shopWith("infernus");
    ASSERT_NE(shop, nullptr);
    desktop.expectBox(kSomethingWrongBox);
    click(*shop, "кнопка_применить");
    EXPECT_TRUE(shop->isOpen());
    EXPECT_EQ(readBytes(game.colourFile()), kViceCityFile);
    EXPECT_FALSE(test::exists(game.tempFile()));
    EXPECT_FALSE(test::exists(originalFile()));
    EXPECT_TRUE(std::filesystem::is_directory(keptsTemporary / "inside"));
    shop->closeByUser();
}

// As a new user would find it: an empty file placed at the original's name
// before the first repaint. It is left as it is, the real original is kept
// under a name of its own and said so, and the way back brings that one back.
TEST_F(Original, SomethingElseAtItsNameIsToldAndTheOriginalKeptUnderItsOwnName) {
    writeBytes(game.colourFile(), kViceCityFile);
    writeBytes(originalFile(), "");
    repaintExpecting("infernus", {keptAsideBox("carcols_original_1.dat"), kDoneBox});
    EXPECT_EQ(readBytes(originalFile()), "");
    EXPECT_EQ(readBytes(game.dataFolder() / "carcols_original_1.dat"), kViceCityFile);
    // Said once: the next repaint keeps that original and says nothing of it.
    repaintExpecting("cheetah", {kDoneBox});
    pinKeptTime();

    wizard::Window& welcome = welcomeAt(game.gameFolder());
    desktop.expectBox(askBoxKept(), wizard::BoxAnswer::Yes);
    desktop.expectBox(kRestoredBox);
    click(welcome, kWayBack);
    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_EQ(readBytes(game.colourFile()), kViceCityFile);
    EXPECT_EQ(readBytes(originalFile()), "");
    welcome.closeByUser();
}

namespace {

wizard::Message lostBox(const std::string& name) {
    return {
        "Оригинал carcols.dat, который я сохранил 24.12.2026 в 10:15 перед первой покраской "
        "(файл " +
            name +
            " в папке data), с тех пор изменили или удалили, так что кнопка \"Вернуть родные "
            "цвета\" его уже не вернёт. Новым оригиналом я ничего не сохранял: в carcols.dat и "
            "так уже не родные цвета. А перекраску я сделал, как ты просил.",
        "Родные цвета уже не вернуть!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok};
}

wizard::Message goneBox(const std::string& name) {
    return {
        "Оригинал carcols.dat, который я сохранил 24.12.2026 в 10:15 перед первой покраской "
        "(файл " +
            name +
            " в папке data), куда-то пропал. Без него вернуть родные цвета я не могу, так что "
            "я ничего не трогал.",
        "Оригинал пропал!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok};
}

struct LostCase {
    const char* name;
    void (*lose)(const fs::path& original);
    bool gone;  // else changed or replaced: not the original carpaint kept
    friend void PrintTo(const LostCase& c, std::ostream* os) { *os << c.name; }
};

}  // namespace

class LostOriginal : public Original, public ::testing::WithParamInterface<LostCase> {};

// The original kept before the first repaint is changed or removed while its
// record stays. A later repaint still goes ahead, says once that the way back
// is lost and keeps nothing new as "original"; the way back then refuses.
TEST_P(LostOriginal, IsToldOnceAtTheRepaintAndTheWayBackRefuses) {
    const LostCase& c = GetParam();
    writeBytes(game.colourFile(), kViceCityFile);
    repaintExpecting("infernus", {kDoneBox});
    pinKeptTime();
    c.lose(originalFile());
    auto before = snapshot(game.root());
    before.erase("game/data/carcols.dat");

    repaintExpecting("cheetah", {lostBox("carcols_original.dat"), kDoneBox});
    const std::string repainted = readBytes(game.colourFile());
    EXPECT_NE(repainted.find("cheetah,0,1,\r\n"), std::string::npos);
    auto after = snapshot(game.root());
    after.erase("game/data/carcols.dat");
    EXPECT_EQ(after, before);

    wizard::Window& welcome = welcomeAt(game.gameFolder());
    desktop.expectBox(c.gone ? goneBox("carcols_original.dat")
                             : notTrustedBox("carcols_original.dat"));
    click(welcome, kWayBack);
    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_EQ(readBytes(game.colourFile()), repainted);
    welcome.closeByUser();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LostOriginal,
    ::testing::Values(
        LostCase{"Changed",
                 [](const fs::path& original) { writeBytes(original, "car\r\nN,1\r\nend\r\n"); },
                 false},
        LostCase{"Deleted", [](const fs::path& original) { fs::remove(original); }, true},
        LostCase{"ReplacedByAFolder",
                 [](const fs::path& original) {
                     fs::remove(original);
                     fs::create_directories(original);
                 },
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

struct LimitCase {
    const char* name;
    const char* ninthBy;  // the button that adds the ninth variant
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

class GamesLimit : public Original, public ::testing::WithParamInterface<LimitCase> {};

// Said once, when the ninth comes, and the variant is added all the same.
TEST_P(GamesLimit, TheNinthVariantIsToldOnceAndAddedAsAsked) {
    writeBytes(game.colourFile(), kViceCityFile);
    wizard::Window* shop = shopWith("infernus");
    ASSERT_NE(shop, nullptr);
    for (int i = 0; i < 8; ++i) {
        click(*shop, "кнопка_след_раскраска");
    }
    EXPECT_TRUE(desktop.shown().empty());
    desktop.expectBox(kNinthBox);
    const bool applies = std::string(GetParam().ninthBy) == "кнопка_применить";
    if (applies) {
        desktop.expectBox(kDoneBox);
    }
    click(*shop, GetParam().ninthBy);
    EXPECT_TRUE(desktop.allAnswered());
    std::string nine = "infernus,";
    for (int i = 0; i < 9; ++i) {
        nine += "0,1,";
    }
    if (applies) {
        EXPECT_NE(readBytes(game.colourFile()).find("\r\n" + nine + "\r\n"), std::string::npos);
        return;
    }
    EXPECT_EQ(shop->text("txt_rezultat"), nine);
    // The tenth and the apply say nothing more of it.
    click(*shop, "кнопка_след_раскраска");
    desktop.expectBox(kDoneBox);
    click(*shop, "кнопка_применить");
    EXPECT_EQ(desktop.shown().size(), 2u);
    EXPECT_NE(readBytes(game.colourFile()).find("\r\n" + nine + "0,1,0,1,\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Commands, GamesLimit,
                         ::testing::Values(LimitCase{"Next", "кнопка_след_раскраска"},
                                           LimitCase{"Apply", "кнопка_применить"}),
                         [](const auto& info) { return std::string(info.param.name); });

// 170 variants of "80,80," make a line the game would cut in two.
TEST_F(Original, ALineTooLongForTheGameIsNeverWritten) {
    writeBytes(game.colourFile(), kViceCityFile);
    wizard::Window* shop = openPaintShop(true, game.gameFolder());
    ASSERT_NE(shop, nullptr);
    pick(*shop, "Combo1", "infernus");
    for (int slot : {1, 2}) {
        pick(*shop, "комбо_цвет" + std::to_string(slot), "Оттенки серого");
        pick(*shop, "комбо_оттенки" + std::to_string(slot), "80");
    }
    desktop.expectBox(kNinthBox);
    for (int i = 0; i < 169; ++i) {
        click(*shop, "кнопка_след_раскраска");
    }
    ASSERT_EQ(shop->text("txt_rezultat").size(),
              9u + 169u * 6u);  // 1023: the longest the game reads
    desktop.expectBox(kTooLongBox);
    click(*shop, "кнопка_применить");
    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_TRUE(shop->isOpen());
    expectUntouched(kViceCityFile);
    shop->closeByUser();
}

// The original cut after the welcome window looked at it, while its question is
// up (another copy of carpaint, a mod manager): checked again as it is put
// back, it is not, and the player is told.
TEST_F(Original, AnOriginalCutWhileTheQuestionIsUpIsNotPutBackAndIsTold) {
    writeBytes(game.colourFile(), "changed\r\n");
    // Kept by an earlier version, without a record: trusted as a whole file.
    writeBytes(originalFile(), kGta3File);
    const std::string cutOff = kGta3File.substr(0, kGta3File.size() - 5);
    wizard::Window& welcome = welcomeAt(game.gameFolder());
    desktop.expectBox(kAskBox, wizard::BoxAnswer::Yes, [&] { writeBytes(originalFile(), cutOff); });
    desktop.expectBox(notTrustedBox("carcols_original.dat"));
    click(welcome, kWayBack);
    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_EQ(readBytes(game.colourFile()), "changed\r\n");
    EXPECT_EQ(readBytes(originalFile()), cutOff);
    welcome.closeByUser();
}
