#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Texts are decoded and encoded in the locale's code page, as the program
    // does once its toolkit has set the locale up from the environment.
    std::setlocale(LC_ALL, "");
    return RUN_ALL_TESTS();
}
