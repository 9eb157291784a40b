#pragma once

// The picture of a vehicle in two colours, drawn in software into a plain image
// that every front end only copies to the screen.

#include <cstdint>
#include <memory>
#include <vector>

#include "vehicle.h"

namespace render {

// 0xAARRGGBB, top row first: the byte order of a Qt ARGB32 image and of a
// 32-bit Windows DIB section alike.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colours a vehicle is painted in: San Andreas paints four, the other
// games the first two. The third and fourth stand for what San Andreas gives a
// vehicle of two colours: its palette's colour 0 (black in the game's own).
struct Paintwork {
    Rgb primary;
    Rgb secondary;
    Rgb tertiary{};
    Rgb quaternary{};
};

struct View {
    // Degrees the car is turned about its upright axis from the three-quarter
    // view from the front, clockwise seen from above: the near side goes to the
    // left as the turn grows. The drag and the arrow keys change it.
    float turn = 0.0F;
    Rgb background{255, 255, 255};
};

// Wider or taller images are not drawn (their pixels are left empty), nor are
// those of no width or height, nor any the memory cannot hold.
inline constexpr int kMaxImageSide = 8192;

// Draws frame after frame, keeping its buffers: while the image size stays,
// a frame allocates nothing. One thread at a time.
class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(Renderer&&) noexcept;
    Renderer& operator=(Renderer&&) noexcept;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Whether anything of the vehicle was drawn: false leaves the image of
    // the background alone, a picture of nothing.
    bool draw(const model::Vehicle& vehicle, Rgb primary, Rgb secondary, const View& view,
              Image& into);
    bool draw(const model::Vehicle& vehicle, const Paintwork& paint, const View& view, Image& into);

  private:
    struct Buffers;
    std::unique_ptr<Buffers> m_buffers;
};

// Draws `vehicle` with its primary-marked materials in `primary` and its
// secondary-marked ones in `secondary`, framed to fill `into` (whose width and
// height the caller sets; its pixels are resized and overwritten): seen from
// the front and a little above, three-quarter on, lit from beside the camera,
// as large as fits with a margin at every turn (framed on what is drawn: the
// vertices of its triangles within reach, model::withinReach), on the view's background, its
// edges smoothed. A Renderer kept between frames spares the allocations.
bool drawVehicle(const model::Vehicle& vehicle, Rgb primary, Rgb secondary, const View& view,
                 Image& into);
// The same in four colours: the materials marked for colour 3 and colour 4
// (San Andreas') in the third and fourth.
bool drawVehicle(const model::Vehicle& vehicle, const Paintwork& paint, const View& view,
                 Image& into);

}  // namespace render
