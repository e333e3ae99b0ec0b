/*
 * Checks surfaces and device contexts, first alone and then behind the two window hooks, where
 * GetDC takes its surface from a provider and ReleaseDC hands the drawn surface to a receiver. A
 * context from CreateSurfaceDC or CreateContextOver is released with a null window, one from GetDC
 * with the window it was asked for. The hooks outlive a test body, so the fixture that sets them
 * clears both afterwards.
 */
#include <gtest/gtest.h>

#include "platform/gdi/Surface.h"
#include "platform/gdi/WindowSurfaces.h"
#include "tests/platform/Drawing.h"

namespace typoran {
namespace {

using testing_support::kBlack;
using testing_support::kWhite;
using testing_support::SurfaceContext;

TEST(Surface, IsWhiteAndReadsInvalidOutside) {
    SurfaceContext dc(5, 3);
    for (const auto pixel : testing_support::Pixels(dc)) EXPECT_EQ(pixel, kWhite);
    // One step past each edge, and the far corner: on a 5 by 3 surface the last pixel is (4, 2),
    // so x = 5 and y = 3 are already outside.
    const POINT outside[] = {{-1, 0}, {0, -1}, {5, 0}, {0, 3}, {5, 3}};
    for (const auto& point : outside) {
        EXPECT_EQ(GetPixel(dc, point.x, point.y), CLR_INVALID) << point.x << "," << point.y;
        EXPECT_EQ(SetPixel(dc, point.x, point.y, kBlack), CLR_INVALID);
    }
}

TEST(Surface, KeepsTwentyFourBitsAPixel) {
    SurfaceContext dc(2, 2);
    // The top byte is dropped and the return value is the colour as stored: 0xFF123456 comes back
    // as 0x123456.
    EXPECT_EQ(SetPixel(dc, 1, 1, 0xFF123456), 0x123456u);
    EXPECT_EQ(GetPixel(dc, 1, 1), 0x123456u);
    EXPECT_EQ(GetPixel(dc, 0, 1), kWhite);
}

TEST(Surface, FillRectIsClippedToTheSurface) {
    SurfaceContext dc(4, 4);
    // Right and bottom are exclusive, so clipping to 4 by 4 leaves columns 0 to 1 and rows 2 to 3.
    const RECT rect{-10, 2, 2, 100};
    EXPECT_TRUE(FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(dc, x, y), x < 2 && y >= 2 ? kBlack : kWhite) << x << "," << y;
    // An inverted rectangle succeeds but paints nothing. Pixel (2, 2) would turn black if the
    // edges were swapped into order.
    const RECT inverted{3, 3, 1, 1};
    EXPECT_TRUE(FillRect(dc, &inverted, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(GetPixel(dc, 2, 2), kWhite);
}

TEST(DeviceContext, StartsWithTheDesktopsDefaults) {
    SurfaceContext dc(2, 2);
    // Each setter returns the value it replaces, so the first call on a fresh context reads the
    // default.
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), kBlack);
    EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), kWhite);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), GetStockObject(SYSTEM_FONT));
}

TEST(DeviceContext, ReleaseRefusesAContextTwiceAndAWrongWindow) {
    HDC dc = platform::CreateSurfaceDC(2, 2);
    auto* someWindow = reinterpret_cast<HWND>(std::uintptr_t(0x1000));
    // A refused release leaves the context alive, which is why the next call can still succeed.
    EXPECT_EQ(ReleaseDC(someWindow, dc), 0);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
    EXPECT_EQ(platform::SurfaceOf(dc), nullptr);
}

TEST(DeviceContext, ContextOverASurfaceDrawsIntoTheCallersSurface) {
    // The test keeps its own reference, so the pixels can be read after the context is gone.
    auto surface = std::make_shared<platform::Surface>(3, 3);
    HDC dc = platform::CreateContextOver(surface);
    ASSERT_NE(dc, nullptr);
    SetPixel(dc, 1, 2, kBlack);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
    EXPECT_EQ(surface->Pixel(1, 2), kBlack);
}

// The window framework's hooks: GetDC asks for the surface, ReleaseDC
// gives back what was drawn. Every test leaves them empty again.
class WindowContext : public testing::Test {
protected:
    void TearDown() override {
        platform::SetWindowSurfaceProvider(nullptr);
        platform::SetWindowSurfaceReceiver(nullptr);
    }
    HWND window_ = reinterpret_cast<HWND>(std::uintptr_t(0x2000));
};

TEST_F(WindowContext, NoWindowOrNoProviderGivesNoContext) {
    EXPECT_EQ(GetDC(nullptr), nullptr);
    EXPECT_EQ(GetDC(window_), nullptr);
    platform::SetWindowSurfaceProvider([](HWND) { return nullptr; });
    EXPECT_EQ(GetDC(window_), nullptr);
}

TEST_F(WindowContext, WhatIsDrawnGoesBackToTheWindowOnRelease) {
    // The hooks capture these locals by reference. They die with the test body, and TearDown drops
    // the hooks before another test could call them.
    HWND askedFor = nullptr;
    platform::SetWindowSurfaceProvider([&](HWND window) {
        askedFor = window;
        return std::make_shared<platform::Surface>(8, 6);  // the window's client size
    });
    HWND shownIn = nullptr;
    std::shared_ptr<platform::Surface> shown;
    platform::SetWindowSurfaceReceiver([&](HWND window, std::shared_ptr<platform::Surface> drawn) {
        shownIn = window;
        shown = std::move(drawn);
    });

    HDC dc = GetDC(window_);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(askedFor, window_);
    EXPECT_EQ(GetPixel(dc, 7, 5), kWhite);
    EXPECT_EQ(GetPixel(dc, 8, 5), CLR_INVALID);
    SetPixel(dc, 3, 4, RGB(0, 0, 255));
    // Drawing alone does not reach the receiver; the surface arrives with the release.
    EXPECT_EQ(shown, nullptr);

    EXPECT_EQ(ReleaseDC(nullptr, dc), 0);  // not the window it came from
    EXPECT_EQ(ReleaseDC(window_, dc), 1);
    EXPECT_EQ(shownIn, window_);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Pixel(3, 4), RGB(0, 0, 255));
}

}  // namespace
}  // namespace typoran
