#pragma once

#include "test_files.h"

#include <cstdint>
#include <string>

namespace test {

// A San Andreas game folder as every front end's tests lay it: its vehicles
// in data\vehicles.ide (landstal before infernus by model ID, bullet last), a
// palette of six colours and two vehicles of car beside one of car4.
class SanAndreasFolder {
  public:
    SanAndreasFolder() {
        const fs::path data = game.dataFolder();
        writeBytes(data / "default.dat", "IDE DATA\\VEHICLES.IDE\r\n");
        writeBytes(data / "gta.dat", "");
        writeBytes(data / "vehicles.ide",
                   "cars\r\n411, infernus, infernus, car\r\n400, landstal, landstal, car\r\n"
                   "541, bullet, bullet, car\r\nend\r\n");
        writeBytes(game.colourFile(), colourFile());
    }

    static constexpr int kColours = 6;
    // Index i of the palette: red 10 i, green 20 i, blue 7.
    static std::uint8_t red(int index) { return static_cast<std::uint8_t>(index * 10); }
    static std::uint8_t green(int index) { return static_cast<std::uint8_t>(index * 20); }
    static constexpr std::uint8_t kBlue = 7;

    static std::string colourFile() {
        std::string file = "col\r\n";
        for (int i = 0; i < kColours; ++i) {
            file += std::to_string(red(i)) + "," + std::to_string(green(i)) + "," +
                    std::to_string(kBlue) + "\r\n";
        }
        return file + "end\r\ncar\r\n" + kLandstal + "\r\ninfernus, 1,2\r\nend\r\ncar4\r\n" +
               kBullet + "\r\nend\r\n";
    }
    // The colour file with `line` in place of `was`, one of the two below.
    static std::string colourFileWith(const std::string& was, const std::string& line) {
        std::string file = colourFile();
        return file.replace(file.find(was), was.size(), line);
    }
    static inline const std::string kLandstal = "landstal, 4,1, 5,1";
    static inline const std::string kBullet = "bullet, 1,2,3,4, 5,4,3,2";

    GameFolder game;
};

}  // namespace test
