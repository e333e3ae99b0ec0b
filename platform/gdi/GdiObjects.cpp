/*
 * Keeps fonts and brushes alive behind raw handles and answers the calls that make, look up, read
 * and delete them. A handle is the object's own address, and one process-wide table maps it to a
 * shared pointer. Lookups and registrations first make sure the stock objects exist, then go to
 * that table. A lookup hands back shared ownership, so an object deleted meanwhile by another
 * thread lives until its user is done. A font finds its face only when first asked for it.
 */
#include "platform/gdi/GdiObjects.h"

#include <cstring>

#include "platform/gdi/CellMetrics.h"
#include "platform/gdi/HandleTable.h"
#include "platform/kernel/CodePage.h"

namespace typoran::platform {

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;

class ObjectTable {
public:
    static ObjectTable& Instance() {
        // Never destroyed: threads still drawing at exit use it.
        static ObjectTable* table = new ObjectTable;
        return *table;
    }
    HGDIOBJ Add(std::shared_ptr<GdiObject> object) {
        HGDIOBJ handle = object.get();
        objects_.Add(handle, std::move(object));
        return handle;
    }
    // The pointer is copied inside the callback, so the caller owns a share before the table can
    // drop its own. An unknown handle leaves it null.
    std::shared_ptr<GdiObject> Find(HGDIOBJ handle) {
        std::shared_ptr<GdiObject> found;
        objects_.With(handle, [&](const std::shared_ptr<GdiObject>& object) { found = object; });
        return found;
    }
    // Takes the object out of the table; gives it so that it dies outside
    // the lock.
    std::shared_ptr<GdiObject> Remove(HGDIOBJ handle) {
        return objects_.Remove(handle, [](const std::shared_ptr<GdiObject>&) { return true; });
    }

private:
    HandleTable<HGDIOBJ, std::shared_ptr<GdiObject>> objects_;
};

struct StockObjects {
    std::shared_ptr<BrushObject> white = std::make_shared<BrushObject>(kWhite, true);
    std::shared_ptr<BrushObject> black = std::make_shared<BrushObject>(kBlack, true);
    std::shared_ptr<FontObject> font;

    // Adds to the table directly because RegisterObject calls Stock(), which would re-enter the
    // static initialisation that is still running this constructor.
    StockObjects() {
        LOGFONTA logicalFont{};
        logicalFont.lfHeight = kDefaultFontHeight;
        logicalFont.lfWeight = FW_NORMAL;
        logicalFont.lfCharSet = DEFAULT_CHARSET;
        font = std::make_shared<FontObject>(logicalFont, true);
        ObjectTable& table = ObjectTable::Instance();
        table.Add(white);
        table.Add(black);
        table.Add(font);
    }
};

StockObjects& Stock() {
    // Never destroyed, like the table that holds them.
    static StockObjects* stock = new StockObjects;
    return *stock;
}

bool IsStock(const GdiObject& object) {
    if (const auto* font = dynamic_cast<const FontObject*>(&object)) return font->stock();
    if (const auto* brush = dynamic_cast<const BrushObject*>(&object)) return brush->stock();
    return false;
}

}  // namespace

FontObject::FontObject(const LOGFONTA& logicalFont, bool stock) : logicalFont_(logicalFont), stock_(stock) {
    // The face name as passed, cut to fit with its zero, never inside a
    // two-byte character.
    const std::string_view name(logicalFont.lfFaceName, strnlen(logicalFont.lfFaceName, LF_FACESIZE));
    // With no zero in the field, `name` is 32 bytes long and at most 31 are kept. If a two-byte
    // character starts at offset 30, only 30 are kept.
    const std::size_t kept = Cp949PrefixLength(name, LF_FACESIZE - 1);
    // `name` views the argument, not this copy, so the copy can be cleared first. Clearing leaves
    // zeros after the kept bytes.
    std::memset(logicalFont_.lfFaceName, 0, LF_FACESIZE);
    std::memcpy(logicalFont_.lfFaceName, name.data(), kept);

    request_.faceName.assign(name.data(), kept);
    // Weight 700 and above asks for bold; 600 counts as regular.
    request_.bold = logicalFont.lfWeight >= FW_BOLD;
    request_.italic = logicalFont.lfItalic != 0;
    request_.korean = logicalFont.lfCharSet == HANGUL_CHARSET;
}

// The flag is apart from the pointer so that a null result is remembered too and not searched for
// again. The release store publishes `match_` to threads whose acquire load sees true; the second
// check stops a thread that waited for the mutex from matching again.
const FontMatch* FontObject::Match() const {
    if (!matched_.load(std::memory_order_acquire)) {
        std::lock_guard lock(matchMutex_);
        if (!matched_.load(std::memory_order_relaxed)) {
            match_ = MatchFont(request_);
            matched_.store(true, std::memory_order_release);
        }
    }
    return match_.get();
}

HGDIOBJ RegisterObject(std::shared_ptr<GdiObject> object) {
    Stock();  // the stock objects come first, so that they are in the table for every caller
    return ObjectTable::Instance().Add(std::move(object));
}

std::shared_ptr<GdiObject> LiveGdiObject(HGDIOBJ handle) {
    if (handle == nullptr) return nullptr;
    Stock();
    return ObjectTable::Instance().Find(handle);
}

std::shared_ptr<FontObject> DefaultFont() { return Stock().font; }

}  // namespace typoran::platform

using namespace typoran::platform;

BOOL DeleteObject(HGDIOBJ object) {
    const auto live = LiveGdiObject(object);
    if (!live) return FALSE;
    // Stock objects are never deleted; deleting one succeeds, as on the desktop.
    if (IsStock(*live)) return TRUE;
    ObjectTable::Instance().Remove(object);
    return TRUE;
}

int GetObjectA(HGDIOBJ object, int size, void* buffer) {
    const auto font = LiveObject<FontObject>(object);
    if (!font) return 0;
    if (buffer == nullptr) return int(sizeof(LOGFONTA));
    if (size <= 0) return 0;
    // A larger size is cut to the record's 60 bytes. A size of 28 copies the five 32-bit fields
    // and eight byte fields without the face name.
    const int copied = std::min(size, int(sizeof(LOGFONTA)));
    std::memcpy(buffer, &font->logicalFont(), std::size_t(copied));
    return copied;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    // Only the 24 colour bits are kept: 0xFF123456 becomes 0x123456.
    auto brush = std::make_shared<BrushObject>(colour & 0xFFFFFF, false);
    // Taken before the move, which leaves `brush` null; the table's share then keeps the object
    // alive.
    BrushObject* handle = brush.get();
    RegisterObject(std::move(brush));
    return handle;
}

HGDIOBJ GetStockObject(int which) {
    StockObjects& stock = Stock();
    switch (which) {
        case WHITE_BRUSH:
            return stock.white.get();
        case BLACK_BRUSH:
            return stock.black.get();
        case SYSTEM_FONT:
        case DEFAULT_GUI_FONT:
            return stock.font.get();
        default:
            return nullptr;
    }
}
