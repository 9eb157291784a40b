// What only the Qt renderer of the vehicle's picture can get wrong: the
// wizard's pixels on screen as they are, the mouse, the keys and the chips
// reaching the wizard, the text in place of a picture.
#include "fake_vehicles.h"
#include "ui_test.h"

#include "colour_views.h"
#include "picture_view.h"

#include <QComboBox>
#include <QTest>

#include <cmath>
#include <future>
#include <memory>

using namespace Qt::StringLiterals;

using namespace test;

namespace {

class Picture : public UiTest {
  protected:
    Picture() { vehicles = fake; }

    // The paint shop with `vehicle` picked, when there is one.
    ui::QtWindow* open(const char* vehicle = "infernus") {
        writeBytes(game.colourFile(),
                   "col\r\n0,0,0\r\n245,245,245\r\n10,20,30\r\n200,100,50\r\nend\r\n"
                   "car\r\ninfernus, 1,0, 3,2\r\nend\r\n");
        ui::QtWindow* shop = openPaintShop(true, game.gameFolder());
        EXPECT_NE(shop, nullptr);
        if (shop != nullptr && vehicle != nullptr) {
            pick(control<QComboBox>(shop, "Combo1"), vehicle);
        }
        return shop;
    }
    ui::PictureView* pictureOf(QWidget* shop) {
        return control<ui::PictureView>(shop, u"картинка_транспорта"_s);
    }
    float turn() const { return fake->lastView ? fake->lastView->turn : -1.0F; }

    std::shared_ptr<FakeVehicles> fake = std::make_shared<FakeVehicles>();
    GameFolder game;
};

QRgb rgb(std::uint32_t argb) {
    return static_cast<QRgb>(argb) | 0xFF000000U;
}

}  // namespace

TEST_F(Picture, ShowsTheWizardsPixelsOneForOne) {
    ui::QtWindow* shop = open();
    ASSERT_NE(shop, nullptr);
    ui::PictureView* picture = pictureOf(shop);
    const render::Image& held = shop->window().state("картинка_транспорта").picture;
    // The box's pixels at 96 DPI, the screen's own on a denser one (CTest runs
    // this again at twice the scale).
    const qreal ratio = picture->devicePixelRatioF();
    EXPECT_EQ(picture->size(), QSize(304, 309));
    const QSize pixels(static_cast<int>(std::lround(304 * ratio)),
                       static_cast<int>(std::lround(309 * ratio)));
    EXPECT_EQ(picture->pixelSize(), pixels);
    ASSERT_EQ(held.width, pixels.width());
    ASSERT_EQ(held.height, pixels.height());
    const QImage shown = picture->grab().toImage();
    ASSERT_EQ(shown.size(), pixels);
    const int w = pixels.width();
    const int h = pixels.height();
    for (const QPoint at : {QPoint(w / 2, 10), QPoint(5, h - 9), QPoint(w - 1, h / 2)}) {
        SCOPED_TRACE(at.x() * 10000 + at.y());
        EXPECT_EQ(shown.pixel(at), rgb(pixelAt(held, at.x(), at.y())));
    }
    // The first pair of infernus: white over black.
    EXPECT_EQ(shown.pixel(w / 2, 10), qRgb(245, 245, 245));
    EXPECT_EQ(shown.pixel(w / 2, h - 9), qRgb(0, 0, 0));
    shop->close();
}

// The vehicle is read and drawn on the desktop's own worker, and the frame
// comes back to the window's thread; one still on its way when the window
// closes is dropped.
TEST_F(Picture, ComesFromTheBackgroundWork) {
    desktop.realBackground = true;
    ui::QtWindow* shop = open();
    ASSERT_NE(shop, nullptr);
    settle();
    const QImage shown = pictureOf(shop)->grab().toImage();
    EXPECT_EQ(shown.pixel(152, 10), qRgb(245, 245, 245));
    EXPECT_EQ(shown.pixel(152, 300), qRgb(0, 0, 0));
    EXPECT_EQ(fake->lastDrawn, "infernus");
    QTest::keyClick(pictureOf(shop), Qt::Key_Left);
    shop->close();
    settle();
}

// A car that takes long to read is said to be on its way meanwhile, and the
// window answers: its lists still open and pick.
TEST_F(Picture, SaysACarThatTakesLongIsOnItsWay) {
    desktop.realBackground = true;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    fake->whileLoading = [released] { released.wait(); };
    ui::QtWindow* shop = open();
    ASSERT_NE(shop, nullptr);
    ui::PictureView* picture = pictureOf(shop);
    QTRY_COMPARE_WITH_TIMEOUT(picture->text(), u"Достаю этот транспорт из файлов игры..."_s, 10000);
    EXPECT_TRUE(picture->image().isNull());
    pick(control<QComboBox>(shop, "комбо_цвет1"), "Белый цвет");
    release.set_value();
    settle();
    EXPECT_FALSE(picture->image().isNull());
    EXPECT_EQ(fake->lastDrawn, "infernus");
    shop->close();
}

TEST_F(Picture, APressOnAChipReachesTheWizard) {
    ui::QtWindow* shop = open();
    ASSERT_NE(shop, nullptr);
    auto* chips = control<ui::ColourChips>(shop, u"цвета_сейчас"_s);
    QTest::mouseClick(chips, Qt::LeftButton, {}, chips->chipRect(1).center());
    const QImage shown = pictureOf(shop)->grab().toImage();
    EXPECT_EQ(shown.pixel(152, 10), qRgb(200, 100, 50));
    EXPECT_EQ(shown.pixel(152, 300), qRgb(10, 20, 30));
    shop->close();
}

TEST_F(Picture, TheMouseHeldAndTheArrowKeysTurnTheCar) {
    ui::QtWindow* shop = open();
    ASSERT_NE(shop, nullptr);
    ui::PictureView* picture = pictureOf(shop);
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(picture, QPoint(100 + 76, 120));
    EXPECT_FLOAT_EQ(turn(), 270.0F);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(100 + 76, 120));
    QTest::mouseMove(picture, QPoint(10, 120));
    EXPECT_FLOAT_EQ(turn(), 270.0F);
    QTest::keyClick(picture, Qt::Key_Left);
    EXPECT_FLOAT_EQ(turn(), 285.0F);
    QTest::keyClick(picture, Qt::Key_Right);
    QTest::keyClick(picture, Qt::Key_Right);
    EXPECT_FLOAT_EQ(turn(), 255.0F);
    shop->close();
}

TEST_F(Picture, WithoutAPictureShowsTheWizardsText) {
    ui::QtWindow* shop = open(nullptr);
    ASSERT_NE(shop, nullptr);
    ui::PictureView* picture = pictureOf(shop);
    EXPECT_EQ(picture->text(), u"Выбери транспортное средство, и я покажу его тут"_s);
    pick(control<QComboBox>(shop, "Combo1"), "admiral");
    EXPECT_TRUE(picture->image().isNull());
    EXPECT_EQ(picture->text(), QString::fromStdString(fake->whyNot));
    // Some of the text is drawn in the middle of the picture.
    const QImage shown = picture->grab().toImage();
    const QRgb face = shown.pixel(2, 2);
    bool inked = false;
    for (int x = 0; x < shown.width() && !inked; ++x) {
        inked = shown.pixel(x, shown.height() / 2) != face;
    }
    EXPECT_TRUE(inked);
    EXPECT_TRUE(desktop.shown().empty());
    shop->close();
}
