#include "generation/CodePointConversion.h"

#include "generation/WorkerCanvas.h"
#include "platform/kernel/Kernel.h"

namespace typoran {

namespace {

// Draws one character at `at`: its code page 949 bytes where the code page
// has it, else its UTF-16 units.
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

}  // namespace

DrawnCodePoints ConvertCodePoints(const BatchConversion& conversion, std::span<const CodePointRequest> requests,
                                  const std::function<void(int done)>& progress) {
    DrawnCodePoints result;
    std::vector<DrawnGlyph>& drawn = result.glyphs;
    drawn.resize(requests.size());
    // Each result belongs to the one worker that took its chunk.
    const auto work = [&](WorkerChunks& chunks) {
        WorkerCanvas canvas(conversion);
        while (const auto chunk = chunks.Next())
            for (int i = chunk->first; i < chunk->last; ++i) {
                const CodePointRequest& request = requests[std::size_t(i)];
                canvas.SelectFace(request.faceName);
                DrawCharacter(canvas.Fresh(), conversion.glyphShift, request.codePoint);
                drawn[std::size_t(i)] = ReadGlyph(canvas.surface());
            }
    };
    result.workers = RunWorkers(conversion.workers, conversion.startWorker, int(requests.size()), work, progress);
    return result;
}

}  // namespace typoran
