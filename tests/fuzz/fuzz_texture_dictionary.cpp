// A TXD's bytes: every texture listed decodes to exactly its sides' pixels or
// to nothing; what decodes is drawn on a triangle, as its texture and as the
// environment map over it.
#include "fuzz_support.h"
#include "texture_dictionary.h"
#include "vehicle_picture.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // As the first two games list it, or else as San Andreas does.
    auto listed = model::listTextures(bytes);
    if (!listed) {
        listed = model::listTextures(bytes, model::Game::SanAndreas);
    }
    if (!listed) {
        return 0;
    }
    for (const model::NativeTexture& native : *listed) {
        const std::optional<model::Texture> texture = model::decodeTexture(native);
        if (texture) {
            fuzz::check(texture->width > 0 && texture->height > 0 &&
                        texture->pixels.size() == static_cast<std::size_t>(texture->width) *
                                                      static_cast<std::size_t>(texture->height));
            model::Vehicle vehicle;
            vehicle.textures.push_back(*texture);
            model::Mesh mesh;
            mesh.vertices = {
                {-1, 0, 0, 0, -1, 0, 0, 0}, {1, 0, 0, 0, -1, 0, 3, 0}, {0, 0, 1, 0, -1, 0, 0, 2}};
            mesh.triangles = {{0, 1, 2, 0}};
            model::Material material;
            material.texture = 0;
            material.reflection = 0;
            material.reflectionStrength = 0.5F;
            mesh.materials = {material};
            vehicle.meshes.push_back(mesh);
            render::Image image;
            image.width = 32;
            image.height = 24;
            fuzz::check(render::drawVehicle(vehicle, {}, {}, {}, image));
        }
    }
    return 0;
}
