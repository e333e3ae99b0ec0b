#pragma once
// The objects behind font and brush handles, and the table of live ones.
//
// Every object made by CreateFont* or CreateSolidBrush is in the table
// from its creation to its DeleteObject; a call given a handle looks it up
// there first, so a deleted, foreign or wrong-kind handle makes the call
// fail instead of touching freed memory. The table shares ownership with
// the contexts the object is selected into: an object deleted while
// selected stays alive (but unknown to every call) until the context lets
// it go. Stock objects are always in the table and are never deleted.

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/gdi/FontMatch.h"
#include "platform/gdi/Gdi.h"

namespace typoran::platform {

class FontObject final : public GdiFont {
public:
    FontObject(const LOGFONTA& logicalFont, bool stock);

    const LOGFONTA& logicalFont() const { return logicalFont_; }
    const FontRequest& request() const { return request_; }
    bool stock() const { return stock_; }
    // The shared fontconfig match, made on first use; nullptr when
    // fontconfig finds no font at all.
    const FontMatch* Match() const;

private:
    LOGFONTA logicalFont_;
    FontRequest request_;
    bool stock_;
    // Set once, under matchMutex_; read without it once `matched_` is true.
    // (std::call_once would make a system call on every font's first use,
    // and the dialog's rasterizer makes a font for each character.)
    mutable std::atomic<bool> matched_{false};
    mutable std::mutex matchMutex_;
    mutable std::shared_ptr<const FontMatch> match_;
};

class BrushObject final : public GdiBrush {
public:
    BrushObject(COLORREF colour, bool stock) : colour_(colour), stock_(stock) {}
    COLORREF colour() const { return colour_; }
    bool stock() const { return stock_; }

private:
    COLORREF colour_;
    bool stock_;
};

// Puts a new object in the table and gives its handle.
HGDIOBJ RegisterObject(std::shared_ptr<GdiObject> object);
// The live object of `handle` when it is of type T, else nullptr.
template <class T>
std::shared_ptr<T> LiveObject(HGDIOBJ handle);
std::shared_ptr<GdiObject> LiveGdiObject(HGDIOBJ handle);

template <class T>
std::shared_ptr<T> LiveObject(HGDIOBJ handle) {
    return std::dynamic_pointer_cast<T>(LiveGdiObject(handle));
}

// The font a new context has selected: the substitute for an empty face
// name at the default height.
std::shared_ptr<FontObject> DefaultFont();

}  // namespace typoran::platform
