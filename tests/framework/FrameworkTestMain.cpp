// The suites' main: one QApplication on the main thread, the window
// thread of every test. Listing the tests makes none.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    // Real widgets without a display, and only the fonts of the test
    // configuration, so that results do not depend on the machine.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("FONTCONFIG_FILE", TYPORAN_TEST_FONTCONFIG_FILE, 1);
    setenv("TYPORAN_FONT_DIRS", TYPORAN_TEST_FONT_DIRS, 1);  // the same fonts without fontconfig
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QApplication> application;
    if (!::testing::GTEST_FLAG(list_tests)) application = std::make_unique<QApplication>(argc, argv);
    return RUN_ALL_TESTS();
}
