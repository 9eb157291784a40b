#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <clocale>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // As the program: texts in the locale's code page, and the common
    // controls that the manifest asks for.
    std::setlocale(LC_ALL, "");
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    return RUN_ALL_TESTS();
}
