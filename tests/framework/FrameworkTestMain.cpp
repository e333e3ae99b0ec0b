// The suites' main: one QApplication on the main thread, the window
// thread of every test. Listing the tests makes none.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QApplication> application;
    if (!::testing::GTEST_FLAG(list_tests)) application = std::make_unique<QApplication>(argc, argv);
    return RUN_ALL_TESTS();
}
