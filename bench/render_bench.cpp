// One frame of the vehicle picture while the car turns: the renderer kept
// between frames, as the paint shop's pane keeps it, at the pane's size.
//
//   carpaint_render_bench [benchmark flags]
//
// The vehicle is synthetic, laid out as a car's model is: a closed body of many
// small triangles, most of them painted in colour 1 with a texture over the
// paint, a band in colour 2, see-through textured glass on top, four wheels.
// Every case reports the triangles drawn and the frame's pixels.

#include "vehicle_picture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// A rounded box: a sphere of `rings` x `segments` quads pushed out towards
// the box of half-sizes a, b, c.
void addBody(model::Mesh& mesh, int rings, int segments, float a, float b, float c, float cz,
             std::uint32_t glass, std::uint32_t paint1, std::uint32_t paint2) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    const auto shaped = [](double t) {
        // |t|^0.4 keeps the sign: flat sides, round edges.
        return std::copysign(std::pow(std::abs(t), 0.4), t);
    };
    for (int i = 0; i <= rings; ++i) {
        const double theta = kPi * i / rings;  // from the top down
        for (int j = 0; j <= segments; ++j) {
            const double phi = 2 * kPi * j / segments;
            const double sx = std::sin(theta) * std::cos(phi);
            const double sy = std::sin(theta) * std::sin(phi);
            const double sz = std::cos(theta);
            model::Vertex v;
            v.x = static_cast<float>(a * shaped(sx));
            v.y = static_cast<float>(b * shaped(sy));
            v.z = static_cast<float>(cz + c * shaped(sz));
            v.nx = static_cast<float>(sx);
            v.ny = static_cast<float>(sy);
            v.nz = static_cast<float>(sz);
            v.u = static_cast<float>(4.0 * j / segments);
            v.v = static_cast<float>(2.0 * i / rings);
            mesh.vertices.push_back(v);
        }
    }
    const auto at = [&](int i, int j) {
        return first + static_cast<std::uint32_t>(i * (segments + 1) + j);
    };
    for (int i = 0; i < rings; ++i) {
        const std::uint32_t material = i < rings / 4 ? glass : i < rings * 2 / 3 ? paint1 : paint2;
        for (int j = 0; j < segments; ++j) {
            mesh.triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), material});
            mesh.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1), material});
        }
    }
}

model::Texture noise(const char* name, int size, std::uint32_t alpha) {
    model::Texture t{name, size, size, {}};
    std::uint32_t state = 12345;
    for (int i = 0; i < size * size; ++i) {
        state = state * 1664525U + 1013904223U;
        const std::uint32_t grey = 176 + (state >> 27);
        t.pixels.push_back((alpha << 24) | (grey << 16) | (grey << 8) | grey);
    }
    return t;
}

// About `triangles` triangles, most in the body, its paint under the
// environment map.
model::Vehicle syntheticCar(int triangles) {
    model::Vehicle car;
    car.name = "bench";
    car.textures.push_back(noise("body", 64, 0xFF));
    car.textures.push_back(noise("glass", 32, 0x90));
    car.textures.push_back(noise("reflection", 64, 0xFF));
    model::Mesh body;
    body.part = "chassis_hi";
    body.materials = {{0xFFFFFFFF, 1, model::Paint::Own, 1, 1},
                      {0xFF3CFF00, 0, model::Paint::Primary, 1, 1},
                      {0xFFFF00AF, -1, model::Paint::Secondary, 1, 1},
                      {0xFF202020, -1, model::Paint::Own, 1, 1}};
    // Both paints shine, as Vice City's cars do: the environment map over them.
    for (const std::size_t paint : {1U, 2U}) {
        body.materials[paint].reflection = 2;
        body.materials[paint].reflectionStrength = 0.25F;
    }
    const int wheelTriangles = 4 * 2 * 16 * 32;
    const int rings = std::max(4, static_cast<int>(std::sqrt((triangles - wheelTriangles) / 4.0)));
    addBody(body, rings, 2 * rings, 0.95F, 2.3F, 0.7F, 0.75F, 0, 1, 2);
    for (const float x : {-0.85F, 0.85F}) {
        for (const float y : {-1.4F, 1.45F}) {
            model::Mesh wheel;
            wheel.part = "wheel";
            wheel.materials = {{0xFF202020, -1, model::Paint::Own, 1, 1}};
            addBody(wheel, 16, 32, 0.15F, 0.35F, 0.35F, 0.35F, 0, 0, 0);
            for (model::Vertex& v : wheel.vertices) {
                // The wheel stands across the car: its axis along x.
                const float y0 = v.y;
                v.y = y + v.z - 0.35F;
                v.z = 0.35F + y0;
                v.x += x;
                std::swap(v.ny, v.nz);
            }
            car.meshes.push_back(std::move(wheel));
        }
    }
    car.meshes.insert(car.meshes.begin(), std::move(body));
    return car;
}

std::int64_t triangleCount(const model::Vehicle& vehicle) {
    std::int64_t count = 0;
    for (const model::Mesh& mesh : vehicle.meshes) {
        count += static_cast<std::int64_t>(mesh.triangles.size());
    }
    return count;
}

// Args: width, height, about how many triangles.
void Frame(benchmark::State& state) {
    const model::Vehicle car = syntheticCar(static_cast<int>(state.range(2)));
    render::Renderer renderer;
    render::Image image;
    image.width = static_cast<int>(state.range(0));
    image.height = static_cast<int>(state.range(1));
    float turn = 0;
    for (auto _ : state) {
        renderer.draw(car, {200, 30, 30}, {240, 240, 240}, {turn, {255, 255, 255}}, image);
        benchmark::DoNotOptimize(image.pixels.data());
        turn += 7;  // turning, as while the mouse drags it
    }
    state.counters["triangles"] = static_cast<double>(triangleCount(car));
    state.counters["pixels"] = static_cast<double>(image.width) * image.height;
}

// The pane is 304 x 309 pixels at 96 DPI (4560 x 4635 twips), twice that at
// 192 DPI. The stock cars of both games have a few thousand triangles.
BENCHMARK(Frame)
    ->ArgNames({"width", "height", "triangles"})
    ->Args({304, 309, 5000})
    ->Args({304, 309, 40000})
    ->Args({608, 618, 40000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
