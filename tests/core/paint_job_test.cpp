/*
 * Checks how a paint job grows variant by variant, and which lines pass as a finished one. A
 * PaintJob carries its state from one AddVariant call to the next: the colour tokens set on it
 * beforehand go into the line, while the texts of the choice go into the summary. The validation
 * tests settle which choices are complete enough to add. The line tables pin down the grammar that
 * isPaintJobLine accepts, and one test feeds it the composer's own output, so that writer and
 * checker cannot drift apart.
 */
#include "paint_job.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace core;

namespace {

const std::string kBlack = "Чёрный цвет";
const std::string kWhite = "Белый цвет";
const std::string kLightBlue = "Голубой цвет";
const std::string kReds = "Оттенки красного";

// A loaded paint shop with a vehicle picked.
PaintJob loadedJob(const std::string& vehicle) {
    // The line is still empty and the counter stands at 1; the first AddVariant starts the line
    // with the vehicle and moves the counter to 2.
    PaintJob job;
    job.variantNumber = 1;
    job.vehicleToken = vehicleToken(vehicle);
    return job;
}

// Text and token of a colour are passed separately, as nothing here derives one from the other:
// kReds goes with "12,", the token of a single shade, and the summary still shows the group's
// name.
void add(PaintJob& job, const std::string& colour1, const std::string& token1,
         const std::string& colour2, const std::string& token2, const std::string& vehicle) {
    job.colourToken1 = token1;
    job.colourToken2 = token2;
    VariantChoice choice;
    choice.colour1 = colour1;
    choice.colour2 = colour2;
    AddVariant(job, choice, vehicle);
}

}  // namespace

struct ValidateCase {
    const char* name;
    // Filled in member order: both colour texts, then for each slot whether its shade list is
    // enabled and the shade's text.
    VariantChoice choice;
    VariantWarning expected;
};

class ValidateVariantOrder : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(ValidateVariantOrder, ReportsTheFirstIncompleteChoice) {
    EXPECT_EQ(ValidateVariant(GetParam().choice), GetParam().expected);
}

// A missing colour is reported before a missing shade: kReds with no second colour lacks both, and
// gives NoColour. A shade counts as missing only while its list is enabled.
INSTANTIATE_TEST_SUITE_P(
    Choices, ValidateVariantOrder,
    ::testing::Values(
        ValidateCase{"NothingChosen", {"", "", false, "", false, ""}, VariantWarning::NoColour},
        ValidateCase{
            "ColourBeforeShade", {kReds, "", true, "", false, ""}, VariantWarning::NoColour},
        ValidateCase{
            "SecondColourMissing", {kBlack, "", false, "", false, ""}, VariantWarning::NoColour},
        ValidateCase{
            "ShadeOfSlot2Missing", {kBlack, kReds, false, "", true, ""}, VariantWarning::NoShade},
        ValidateCase{
            "BothShadesMissing", {kReds, kReds, true, "", true, ""}, VariantWarning::NoShade},
        ValidateCase{
            "BasicColoursPass", {kBlack, kWhite, false, "", false, ""}, VariantWarning::None},
        ValidateCase{"DisabledShadeListPassesWhateverItsText",
                     {kBlack, kWhite, false, "", false, "x"},
                     VariantWarning::None},
        ValidateCase{"ShadesPicked", {kReds, kReds, true, "12", true, "20"}, VariantWarning::None},
        // No trimming: a single space is not empty.
        ValidateCase{"SpaceIsNotEmpty", {" ", " ", false, "", false, ""}, VariantWarning::None}),
    [](const auto& info) { return std::string(info.param.name); });

// The vehicle is written once, then each variant appends its two tokens: "N," with "0," and "12,"
// gives "N,0,12,", and the next call adds just "1,2,".
TEST(AddVariant, BuildsTheLineAndTheSummaryOfTheWorkedExample) {
    PaintJob job = loadedJob("N");
    add(job, kBlack, "0,", kReds, "12,", "N");
    EXPECT_EQ(job.line, "N,0,12,");
    EXPECT_EQ(job.summary, "N, Чёрный цвет, Оттенки красного, ");
    EXPECT_EQ(job.vehicle, "N");
    EXPECT_EQ(job.variantNumber, 2);

    add(job, kWhite, "1,", kLightBlue, "2,", "N");
    EXPECT_EQ(job.line, "N,0,12,1,2,");
    EXPECT_EQ(job.summary, "N, Чёрный цвет, Оттенки красного, Белый цвет, Голубой цвет, ");
    EXPECT_EQ(job.variantNumber, 3);
}

// The vehicle is fixed by the first variant. A later pick changes the token on the job, but must
// not reach the line, which would otherwise name two vehicles.
TEST(AddVariant, KeepsTheFirstVehicleWhenAnotherIsPickedLater) {
    PaintJob job = loadedJob("banshee");
    add(job, kBlack, "0,", kWhite, "1,", "banshee");
    job.vehicleToken = vehicleToken("infernus");
    add(job, kBlack, "0,", kWhite, "1,", "infernus");
    EXPECT_EQ(job.line, "banshee,0,1,0,1,");
    EXPECT_EQ(job.summary, "banshee, Чёрный цвет, Белый цвет, Чёрный цвет, Белый цвет, ");
    EXPECT_EQ(job.vehicle, "banshee");
}

// An empty name is composed without complaint, though isPaintJobLine refuses such a line. The
// job's vehicle stays empty even after a variant was added, so it cannot tell whether a line was
// begun.
TEST(AddVariant, AnEmptyVehicleNameStartsWithALoneComma) {
    PaintJob job = loadedJob("");
    add(job, kBlack, "0,", kWhite, "1,", "");
    EXPECT_EQ(job.line, ",0,1,");
    EXPECT_EQ(job.summary, ", Чёрный цвет, Белый цвет, ");
    EXPECT_TRUE(job.vehicle.empty());
}

TEST(AddVariant, TheCounterStopsAtItsTopInsteadOfRestartingThePaintJob) {
    PaintJob job = loadedJob("N");
    add(job, kBlack, "0,", kWhite, "1,", "N");
    // One short of the top, so the first of the four calls reaches 32767 and the other three must
    // leave it there. Their colours are still appended: one pair from before and four new ones
    // make ten numbers.
    job.variantNumber = std::numeric_limits<std::int16_t>::max() - 1;
    for (int i = 0; i < 4; ++i) {
        add(job, kWhite, "1,", kWhite, "1,", "N");
    }
    EXPECT_EQ(job.variantNumber, std::numeric_limits<std::int16_t>::max());
    EXPECT_EQ(job.line, "N,0,1,1,1,1,1,1,1,1,1,");
}

// Every line the composer writes passes, built as the paint shop builds it:
// each basic colour and each shade of every group, as first and second colour.
TEST(IsPaintJobLine, TakesEveryLineTheComposerWrites) {
    PaintJob job = loadedJob("banshee");
    std::vector<std::string> tokens;
    for (const std::string& entry : colour_catalogue::entryTexts()) {
        if (const auto basic = colour_catalogue::basicColourOf(entry)) {
            tokens.push_back(colourToken(*basic));
        } else if (const auto range = colour_catalogue::shadeGroupOf(entry)) {
            for (const std::string& shade : colour_catalogue::shadeTexts(*range)) {
                tokens.push_back(colourToken(shade));
            }
        }
    }
    // Keeps the loop below from passing on an empty or shortened catalogue.
    ASSERT_EQ(tokens.size(), 81u);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // Pairing from both ends puts each token once in either slot: index 0 meets index 80, and
        // index 40 meets itself. The job is never reset, so the line grows to 81 pairs and is
        // checked at each length.
        add(job, kBlack, tokens[i], kWhite, tokens[tokens.size() - 1 - i], "banshee");
        ASSERT_TRUE(isPaintJobLine(job.line, "banshee")) << job.line;
    }
}

namespace {

struct PaintJobLineCase {
    const char* name;
    const char* line;
    const char* vehicle;
    bool taken;
};

}  // namespace

class IsPaintJobLineOf : public ::testing::TestWithParam<PaintJobLineCase> {};

// The vehicle is the name the caller expects, and the line must begin with exactly that name,
// letter case included.
TEST_P(IsPaintJobLineOf, TakesOnlyTheComposersGrammar) {
    EXPECT_EQ(isPaintJobLine(GetParam().line, GetParam().vehicle), GetParam().taken);
}

// After the name come whole pairs, each number closed by a comma and written without sign, space
// or leading zero. The upper limit is 255 and not the catalogue's end: 81 and 100 pass, 256 does
// not. A name holding a comma or a line break is refused even where the line repeats it.
INSTANTIATE_TEST_SUITE_P(
    Lines, IsPaintJobLineOf,
    ::testing::Values(
        PaintJobLineCase{"OnePair", "infernus,0,12,", "infernus", true},
        PaintJobLineCase{"ThreePairs", "infernus,0,12,80,9,1,1,", "infernus", true},
        PaintJobLineCase{"ANameWithASpace", "bf injection,1,2,", "bf injection", true},
        PaintJobLineCase{"NoPair", "infernus,", "infernus", false},
        PaintJobLineCase{"HalfAPair", "infernus,0,12,1,", "infernus", false},
        PaintJobLineCase{"NoLastComma", "infernus,0,12", "infernus", false},
        PaintJobLineCase{"TheGamesOwnSpacing", "infernus, 0,12,", "infernus", false},
        PaintJobLineCase{"ALeadingZero", "infernus,01,12,", "infernus", false},
        PaintJobLineCase{"BeyondTheCatalogue", "infernus,81,12,", "infernus", true},
        PaintJobLineCase{"ThreeDigits", "infernus,100,12,", "infernus", true},
        PaintJobLineCase{"TheTablesLast", "infernus,0,255,", "infernus", true},
        PaintJobLineCase{"BeyondTheTable", "infernus,256,12,", "infernus", false},
        PaintJobLineCase{"FourDigits", "infernus,1000,12,", "infernus", false},
        PaintJobLineCase{"ALeadingZeroOfThree", "infernus,012,1,", "infernus", false},
        PaintJobLineCase{"ASign", "infernus,-1,12,", "infernus", false},
        PaintJobLineCase{"AnotherVehiclesLine", "cheetah,0,12,", "infernus", false},
        PaintJobLineCase{"TheNameInAnotherCase", "INFERNUS,0,12,", "infernus", false},
        PaintJobLineCase{"AnEmptyName", ",0,12,", "", false},
        PaintJobLineCase{"ANameWithAComma", "a,b,0,12,", "a,b", false},
        PaintJobLineCase{"ANameThatEndsTheLine", "a\r\nb,0,12,", "a\r\nb", false},
        PaintJobLineCase{"ANewLineAfterThePairs", "infernus,0,12,\r\ncheetah,1,1,", "infernus",
                         false},
        PaintJobLineCase{"AnotherLineAfterThePairs", "infernus,0,12,x", "infernus", false},
        PaintJobLineCase{"Empty", "", "infernus", false}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct FourColourLineCase {
    const char* name;
    const char* line;
    bool taken;
};

}  // namespace

class FourColourPaintJobLine : public ::testing::TestWithParam<FourColourLineCase> {};

// San Andreas' car4: four colour tokens a variant, each as a pair's.
TEST_P(FourColourPaintJobLine, TakesWholeVariantsOfFour) {
    EXPECT_EQ(isPaintJobLine(GetParam().line, "bullet", VariantColours::Four), GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FourColourPaintJobLine,
    ::testing::Values(FourColourLineCase{"OneVariant", "bullet,0,1,2,3,", true},
                      FourColourLineCase{"TwoVariants", "bullet,0,1,2,3,127,126,125,124,", true},
                      FourColourLineCase{"OnePair", "bullet,0,1,", false},
                      FourColourLineCase{"AVariantCutShort", "bullet,0,1,2,3,4,5,", false},
                      FourColourLineCase{"ThreeColours", "bullet,0,1,2,", false},
                      FourColourLineCase{"NoLastComma", "bullet,0,1,2,3", false},
                      FourColourLineCase{"BeyondTheTable", "bullet,0,1,2,256,", false},
                      FourColourLineCase{"NoVariant", "bullet,", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddVariant, BuildsAFourColourLineAndItsSummary) {
    PaintJob job = loadedJob("bullet");
    FourColourChoice choice{{"0", "1", "2", "3"}};
    ASSERT_EQ(ValidateVariant(choice), VariantWarning::None);
    job.colourToken1 = "0,";
    job.colourToken2 = "1,";
    job.colourToken3 = "2,";
    job.colourToken4 = "3,";
    AddVariant(job, choice, "bullet");
    // Tokens stay on the job between calls, so only the fourth is set anew. The choice has to
    // change with it, or the summary would say 3 where the line says 126.
    job.colourToken4 = "126,";
    choice.colours[3] = "126";
    AddVariant(job, choice, "bullet");
    EXPECT_EQ(job.line, "bullet,0,1,2,3,0,1,2,126,");
    EXPECT_EQ(job.summary, "bullet, 0, 1, 2, 3, 0, 1, 2, 126, ");
    EXPECT_EQ(job.vehicle, "bullet");
    EXPECT_EQ(job.variantNumber, 3);
    EXPECT_TRUE(isPaintJobLine(job.line, "bullet", VariantColours::Four));
}

TEST(ValidateVariant, AFourColourChoiceLacksAnyOfItsColours) {
    for (std::size_t missing = 0; missing < 4; ++missing) {
        // A fresh choice each round leaves exactly one colour empty, so each of the four positions
        // is shown to matter by itself.
        FourColourChoice choice{{"0", "1", "2", "3"}};
        choice.colours[missing].clear();
        EXPECT_EQ(ValidateVariant(choice), VariantWarning::NoColour) << missing;
    }
}
