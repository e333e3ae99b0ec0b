#include "platform/gdi/ThreadFaces.h"

#include FT_BDF_H
#include FT_TRUETYPE_TABLES_H

#include <strings.h>

#include <new>
#include <string_view>
#include <vector>

#include "platform/gdi/KsX1001.h"

namespace typoran::platform {

namespace {

FaceUnits ReadUnits(FT_Face face) {
    FaceUnits units;
    units.unitsPerEm = face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        units.ascent = os2->usWinAscent;
        units.descent = os2->usWinDescent;
    } else {
        // face->ascender and descender come from hhea (FreeType's own
        // fallbacks when a font has none).
        units.ascent = face->ascender;
        units.descent = -face->descender;
    }
    if (units.unitsPerEm <= 0) units.unitsPerEm = 1000;
    if (units.ascent + units.descent <= 0) {
        // A font without usable vertical metrics: the em, four fifths of
        // it above the baseline.
        units.ascent = units.unitsPerEm * 4 / 5;
        units.descent = units.unitsPerEm - units.ascent;
    }
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->sTypoAscender - os2->sTypoDescender > 0) {
        units.typoAscent = os2->sTypoAscender;
        units.typoDescent = -os2->sTypoDescender;
    } else if (hhea != nullptr && hhea->Ascender - hhea->Descender > 0) {
        units.typoAscent = hhea->Ascender;
        units.typoDescent = -hhea->Descender;
    } else {
        units.typoAscent = units.ascent;
        units.typoDescent = units.descent;
    }
    units.underlinePosition = face->underline_position;
    units.underlineThickness = face->underline_thickness;
    if (units.underlineThickness <= 0) {
        units.underlinePosition = -units.descent / 2;
        units.underlineThickness = units.unitsPerEm / 20;
    }
    if (os2 != nullptr && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        units.strikeoutPosition = os2->yStrikeoutPosition;
        units.strikeoutThickness = os2->yStrikeoutSize;
    } else {
        units.strikeoutPosition = units.ascent / 3;
        units.strikeoutThickness = units.underlineThickness;
    }
    return units;
}

// Whether the face is a BDF or PCF font whose charset registry is
// KSC5601.1987 (in its GL form, "-0", the way X fonts code it).
bool IsKsX1001BitmapFont(FT_Face face) {
    const char* encoding = nullptr;
    const char* registry = nullptr;
    if (FT_Get_BDF_Charset_ID(face, &encoding, &registry) != 0 || registry == nullptr) return false;
    return strcasecmp(registry, "KSC5601.1987") == 0 && (encoding == nullptr || std::string_view(encoding) == "0");
}

// Whether FreeType could not open a face for want of memory. It reports an
// allocation that failed inside a font driver as an unknown format, so an
// OpenType or TrueType file (a collection too) it does not recognise is
// taken as one it could not read.
bool OutOfMemory(FT_Error error, const MappedFile& contents) {
    if (error == FT_Err_Out_Of_Memory) return true;
    if (error != FT_Err_Unknown_File_Format || contents.size() < 4) return false;
    const std::string_view tag(reinterpret_cast<const char*>(contents.data()), 4);
    return tag == "ttcf" || tag == "OTTO" || tag == "true" || tag == std::string_view("\0\1\0\0", 4);
}

struct ThreadState {
    FreeTypeLibrary library;
    // By FontFile::id. Declared after the library, so destroyed before it.
    std::vector<std::unique_ptr<ThreadFace>> faces;
    std::vector<bool> unreadable;
    std::size_t open = 0;    // faces that are not null
    std::uint64_t call = 0;  // the current drawing call

    // Closes the faces least recently used before the current call until
    // one more may open; faces of the current call are never closed.
    void MakeRoom() {
        while (open >= kFacesKeptPerThread) {
            std::unique_ptr<ThreadFace>* oldest = nullptr;
            for (auto& face : faces)
                if (face && face->lastCall < call && (!oldest || face->lastCall < (*oldest)->lastCall)) oldest = &face;
            if (!oldest) return;
            oldest->reset();
            --open;
        }
    }

    ThreadState() {
        FT_Library raw = nullptr;
        if (FT_Init_FreeType(&raw) == 0) library.reset(raw);
    }
};

ThreadState& ThisThread() {
    thread_local ThreadState state;
    return state;
}

}  // namespace

ThreadFace::ThreadFace(std::shared_ptr<const MappedFile> contents, FreeTypeFace face, CharacterCoding coding)
    : contents_(std::move(contents)), face_(std::move(face)), units_(ReadUnits(face_.get())), coding_(coding) {}

FT_UInt ThreadFace::GlyphIndex(char32_t codePoint) const {
    if (coding_ == CharacterCoding::Unicode) return FT_Get_Char_Index(face_.get(), codePoint);
    const std::uint16_t code = KsX1001Code(codePoint);
    return code == 0 ? 0 : FT_Get_Char_Index(face_.get(), code);
}

bool ThreadFace::SetSize(FT_F26Dot6 emSize) {
    if (emSize == size_) return true;
    FT_Error error;
    if (scalable()) {
        error = FT_Set_Char_Size(face_.get(), 0, emSize, 72, 72);
    } else {
        if (emSize < 0 || emSize >= face_->num_fixed_sizes) return false;
        error = FT_Select_Size(face_.get(), FT_Int(emSize));
    }
    size_ = error == 0 ? emSize : -1;
    return error == 0;
}

void BeginDrawingOnThisThread() { ++ThisThread().call; }

ThreadFace* FaceOnThisThread(const FontFile& file) {
    ThreadState& state = ThisThread();
    const std::size_t id = file.id();
    if (id < state.faces.size() && state.faces[id]) {
        state.faces[id]->lastCall = state.call;
        return state.faces[id].get();
    }
    if (id < state.unreadable.size() && state.unreadable[id]) return nullptr;
    if (state.faces.size() <= id) {
        state.faces.resize(id + 1);
        state.unreadable.resize(id + 1, false);
    }

    state.MakeRoom();
    if (!state.library) throw std::bad_alloc();
    auto contents = file.Contents();
    FT_Face raw = nullptr;
    const FT_Error error = contents ? FT_New_Memory_Face(state.library.get(), contents->data(),
                                                         FT_Long(contents->size()), file.index(), &raw)
                                    : FT_Err_Cannot_Open_Resource;
    if (contents && OutOfMemory(error, *contents)) throw std::bad_alloc();
    if (error != 0) {
        state.unreadable[id] = true;
        return nullptr;
    }
    FreeTypeFace face(raw);
    CharacterCoding coding = CharacterCoding::Unicode;
    if (FT_Select_Charmap(raw, FT_ENCODING_UNICODE) != 0) {
        // A bitmap font of KS X 1001 has one character map, coded in it.
        if (IsKsX1001BitmapFont(raw) && raw->num_charmaps > 0 && FT_Set_Charmap(raw, raw->charmaps[0]) == 0)
            coding = CharacterCoding::KsX1001;
        else if (raw->charmap == nullptr) {
            state.unreadable[id] = true;
            return nullptr;
        }
    }
    state.faces[id] = std::make_unique<ThreadFace>(std::move(contents), std::move(face), coding);
    state.faces[id]->lastCall = state.call;
    ++state.open;
    return state.faces[id].get();
}

}  // namespace typoran::platform
