#pragma once
// FreeType state of the calling thread: its own FT_Library and one FT_Face
// per font file it has drawn from, kept until the thread ends. FreeType
// objects are not shared between threads, so drawing takes no lock; the
// faces read the file contents every thread shares (FontFiles.h).

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gdi/FontFiles.h"
#include "platform/gdi/FontResolution.h"
#include "platform/gdi/FreeTypeHandles.h"

namespace typoran::platform {

// A face's vertical metrics in font units, read once when it is opened.
struct FaceUnits {
    int unitsPerEm = 0;
    int ascent = 0;   // OS/2 usWinAscent, else hhea ascender
    int descent = 0;  // OS/2 usWinDescent, else minus the hhea descender; ascent + descent > 0
    // The typographic box: OS/2 sTypoAscender and minus sTypoDescender,
    // else those of hhea, else ascent and descent; typoAscent + typoDescent > 0.
    int typoAscent = 0;
    int typoDescent = 0;
    int underlinePosition = 0;  // centre of the stroke, above the baseline (negative: below)
    int underlineThickness = 0;
    int strikeoutPosition = 0;  // top of the stroke, above the baseline
    int strikeoutThickness = 0;
};

// How a face's character map codes characters.
enum class CharacterCoding {
    Unicode,
    KsX1001,  // a bitmap font of charset registry KSC5601.1987 (KsX1001.h)
};

class ThreadFace {
public:
    ThreadFace(std::shared_ptr<const MappedFile> contents, FreeTypeFace face, CharacterCoding coding);

    FT_Face face() const { return face_.get(); }
    const FaceUnits& units() const { return units_; }
    bool scalable() const { return FT_IS_SCALABLE(face_.get()); }
    CharacterCoding coding() const { return coding_; }

    // The glyph that draws `codePoint`, through the face's character
    // coding; 0, the missing glyph, when the face lacks it.
    FT_UInt GlyphIndex(char32_t codePoint) const;

    // Sets the face's size: an em of `emSize` pixels in 26.6 for a
    // scalable face, else the bitmap strike `emSize` selects (its index).
    // Does nothing when the face has that size already.
    bool SetSize(FT_F26Dot6 emSize);

    // The drawing call that last used the face; kept by FaceOnThisThread.
    std::uint64_t lastCall = 0;

private:
    std::shared_ptr<const MappedFile> contents_;  // outlives face_, which reads it
    FreeTypeFace face_;
    FaceUnits units_;
    CharacterCoding coding_;
    FT_F26Dot6 size_ = -1;
};

// Starts a drawing call on the calling thread (TextOutA, FamilyDrawing).
// The faces a call gets from FaceOnThisThread stay open at least until the
// thread's next call starts; to keep at most kFacesKeptPerThread open, the
// face used least recently before the current call is closed when another
// must open.
inline constexpr std::size_t kFacesKeptPerThread = 24;
void BeginDrawingOnThisThread();

// The calling thread's face of `file`, opened on first use; nullptr when
// the file cannot be read as a font (asked once per thread and file).
// Throws std::bad_alloc when it could not be opened for want of memory: a
// face that exists is never taken for one that draws nothing.
ThreadFace* FaceOnThisThread(const FontFile& file);

}  // namespace typoran::platform
