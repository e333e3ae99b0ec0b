#include "generation/CodePointConversion.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

#include "generation/FontOptionMaps.h"
#include "generation/GlyphRasterizer.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/Kernel.h"

namespace typoran {

namespace {

// Draws one character at the shifted origin of a fresh surface: its code
// page 949 bytes where the code page has it, else its UTF-16 units.
void DrawCharacter(HDC dc, POINT at, CodePoint codePoint) {
    const WCHAR unit = WCHAR(codePoint);
    char bytes[4] = {};
    BOOL usedDefault = FALSE;
    const int count = WideCharToMultiByte(CP_ACP, 0, &unit, 1, bytes, sizeof bytes, nullptr, &usedDefault);
    if (count > 0 && !usedDefault)
        TextOutA(dc, at.x, at.y, bytes, count);
    else
        TextOutW(dc, at.x, at.y, &unit, 1);
}

DrawnGlyph Render(const BatchConversion& conversion, const CodePointRequest& request) {
    DrawnGlyph drawn;
    HDC dc = platform::CreateSurfaceDC(kMeasuringColumns, kGlyphSize);
    const std::string& face = request.faceName.empty() ? conversion.faceName : request.faceName;
    HFONT font = CreateFontA(GenerationHeight(conversion.sizeIndex), 0, 0, 0, WeightOf(conversion.weightIndex), 0, 0, 0,
                             HANGUL_CHARSET, 0, 0, PROOF_QUALITY, 0, face.c_str());
    HGDIOBJ previous = SelectObject(dc, font);
    DrawCharacter(dc, conversion.glyphShift, request.codePoint);
    SelectObject(dc, previous);
    DeleteObject(font);
    // Only pure black is ink, as for the rasterizer.
    for (int row = 0; row < kGlyphSize; ++row)
        for (int column = 0; column < kGlyphSize; ++column)
            drawn.cell.SetPixel(column, row, GetPixel(dc, column, row) == 0);
    for (int column = kMeasuringColumns - 1; column >= 0 && drawn.rightmostInkColumn < 0; --column)
        for (int row = 0; row < kGlyphSize; ++row)
            if (GetPixel(dc, column, row) == 0) {
                drawn.rightmostInkColumn = column;
                break;
            }
    ReleaseDC(nullptr, dc);
    return drawn;
}

}  // namespace

std::vector<DrawnGlyph> ConvertCodePoints(const BatchConversion& conversion, std::span<const CodePointRequest> requests,
                                          const std::function<void(int done)>& progress) {
    std::vector<DrawnGlyph> drawn(requests.size());
    const int total = int(requests.size());
    const int workers = std::max(1, std::min(conversion.workers, std::max(total, 1)));
    std::atomic<int> done{0};
    // Worker w renders the w-th of `workers` runs of requests; each result
    // belongs to one worker only.
    auto work = [&](int worker) {
        const platform::ScopedRenderingChoices choices(conversion.rendering);
        const int first = int(std::int64_t(total) * worker / workers);
        const int last = int(std::int64_t(total) * (worker + 1) / workers);
        for (int i = first; i < last; ++i) {
            drawn[std::size_t(i)] = Render(conversion, requests[std::size_t(i)]);
            done.fetch_add(1, std::memory_order_relaxed);
        }
    };
    std::vector<std::thread> threads;
    int started = 0;
    try {
        for (; started < workers; ++started) threads.emplace_back(work, started);
    } catch (const std::system_error&) {
        // No more threads to be had: the calling thread renders the rest.
        for (int worker = started; worker < workers; ++worker) work(worker);
    }
    if (progress) {
        while (done.load() < total) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            progress(done.load());
        }
    }
    for (auto& thread : threads) thread.join();
    return drawn;
}

}  // namespace typoran
