#include "making/FontFileWriter.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <memory>

#include "fontimage/FontImageLayout.h"
#include "io/OutputFile.h"
#include "making/RunAside.h"

namespace typoran {

namespace {

// The first stage: `start` written into the output and synced to the disk,
// so that the final sync has little left to do.
Expected<> WriteStartingImage(OutputFile& output, const FontImage& start) {
    if (output.IsStream()) return {};
    TYPORAN_TRY(output.Write(start.Bytes()));
    TYPORAN_TRY(output.Reopen());
    return output.SyncSoFar();
}

// The second stage: only the cells and widths in which `finished` differs
// from `start`, in place; the whole image to an output written straight
// through.
Expected<> WriteFinishedImage(OutputFile& output, const FontImage& start, const FontImage& finished) {
    if (output.IsStream()) return output.Write(finished.Bytes());
    // Unit by unit (a cell, or a width), each run of units that differ in
    // one positioned write; a stretch of about 4 KiB that is the same
    // throughout is passed over at once.
    const auto writeRuns = [&](std::size_t first, std::size_t end, std::size_t unit) -> Expected<> {
        const auto before = start.Bytes();
        const auto after = finished.Bytes();
        const std::size_t stretch = unit * std::max<std::size_t>(1, 4096 / unit);
        const auto same = [&](std::size_t at, std::size_t length) {
            return std::memcmp(after.data() + at, before.data() + at, length) == 0;
        };
        const auto differs = [&](std::size_t at) { return !same(at, unit); };
        for (std::size_t at = first; at < end;) {
            if (at + stretch <= end && same(at, stretch)) {
                at += stretch;
                continue;
            }
            if (!differs(at)) {
                at += unit;
                continue;
            }
            std::size_t runEnd = at + unit;
            while (runEnd < end && differs(runEnd)) runEnd += unit;
            TYPORAN_TRY(output.WriteAt(at, after.subspan(at, runEnd - at)));
            at = runEnd;
        }
        return {};
    };
    TYPORAN_TRY(writeRuns(0, kGlyphTableBytes, kGlyphCellBytes));
    return writeRuns(kWidthTableOffset, kFontImageBytes, 1);
}

// The font's output with its first stage written, or why it could not be.
struct StartedOutput {
    std::unique_ptr<OutputFile> file;  // null: not created yet
    Expected<> written;
};

StartedOutput StartOutput(const std::filesystem::path& path, const FontImage& start) {
    StartedOutput started;
    auto created = OutputFile::Create(path);
    if (!created) {
        started.written = created.failure();
        return started;
    }
    started.file = std::make_unique<OutputFile>(std::move(*created));
    started.written = WriteStartingImage(*started.file, start);
    return started;
}

// Starts the output on a thread of its own (RunAside); without `aside`,
// at once on the calling thread.
std::future<StartedOutput> StartAside(const std::filesystem::path& path, const FontImage& start, bool aside) {
    const auto task = [&path, &start] { return StartOutput(path, start); };
    if (!aside) {
        std::promise<StartedOutput> done;
        done.set_value(task());
        return done.get_future();
    }
    return RunAside(task, true);
}

}  // namespace

Expected<> WriteFontFile(const std::filesystem::path& path, const FontImage& start,
                         const std::function<Expected<FinishedFont>()>& finish,
                         const std::function<bool()>& stillWanted, bool aside) {
    std::future<StartedOutput> early;
    if (OutputFile::IsPutInPlace(path)) early = StartAside(path, start, aside);
    const Expected<FinishedFont> finished = finish();
    StartedOutput started = early.valid() ? early.get() : StartedOutput{};
    if (!finished) return finished.failure();
    if (!started.written) return started.written.failure();
    if (!started.file) {
        started = StartOutput(path, start);
        TYPORAN_TRY(started.written);
    }

    OutputFile& font = *started.file;
    TYPORAN_TRY(WriteFinishedImage(font, start, *finished->image));
    std::vector<OutputFile> sides;
    sides.reserve(finished->alongside.size());
    for (const SideOutput& side : finished->alongside) {
        auto created = OutputFile::Create(side.path);
        if (!created) return created.failure();
        sides.push_back(std::move(*created));
        TYPORAN_TRY(sides.back().Write(side.bytes));
    }
    std::vector<OutputFile*> outputs{&font};
    for (OutputFile& side : sides) outputs.push_back(&side);
    if (stillWanted) {
        for (OutputFile* output : outputs) TYPORAN_TRY(output->Finish());
        if (!stillWanted()) return Failure{"\"" + path.string() + "\" was not kept: it is no longer wanted"};
    }
    return CommitTogether(outputs);
}

Expected<> WriteFontFile(const std::filesystem::path& path, const FontImage& image) {
    return WriteFontFile(path, image, [&image] { return Expected<FinishedFont>(FinishedFont{&image, {}}); });
}

}  // namespace typoran
