#pragma once
// The desktop's graphics interface as the application calls it: fonts,
// device contexts, text output, pixels and font families. Our own stand-in,
// written from the documented behaviour of those calls, over FreeType and
// fontconfig. Everything here is thread-safe; a device context and its
// surface are used by one thread at a time.
//
// How it behaves:
// - A device context draws into an in-memory 24-bit surface. Colours are
//   COLORREF values (0x00BBGGRR); white is 0xFFFFFF, black 0. GetPixel reads
//   that surface and gives CLR_INVALID outside it.
// - Fonts are matched with fontconfig: the face name (code page 949 text)
//   becomes UTF-8; HANGUL_CHARSET adds the language "ko"; weight 700 asks
//   for bold and italic for italic, with synthetic emboldening and slant
//   where the face lacks them. A name that matches nothing gets fontconfig's
//   best substitute. A character the matched face lacks is drawn from
//   fontconfig's best fallback face for that character.
// - Glyphs are drawn with FreeType in monochrome with hinting (embedded
//   bitmap strikes where the font has them): ink is pure black, no grey.
//   kvfont may choose otherwise for a call, its extension of the stand-in
//   (platform/gdi/TextRendering.h); ink stays pure black.
// - A positive font height is the cell height: the outline is scaled so that
//   the font's ascent plus descent (OS/2 winAscent + winDescent, hhea when
//   absent) is that many pixels; the baseline lies at the cell's top plus
//   the scaled ascent. A font of bitmap strikes is never scaled: it draws
//   from its strike of the largest pixel height not above the cell height
//   (else its smallest), pixels as they are, the baseline at the cell's top
//   plus the strike's ascent. Text is placed by the top-left corner of its
//   first cell.
// - A bitmap font whose characters are coded in KS X 1001 (charset
//   registry KSC5601.1987) is read through that code: a character whose
//   code page 949 bytes both lie in 0xA1-0xFE has those bytes minus 0x8080
//   as its code in the font (U+AC00: B0 A1, code 0x3021); it has no other.
// - TextOutA takes code page 949 bytes. In opaque mode each character's
//   cell (its advance x the cell height) is filled with the background
//   colour before the glyph is drawn in the text colour. A zero byte draws
//   nothing and does not advance. Underline comes from the font's own
//   underline position and thickness.

#include <cstddef>
#include <cstdint>

#include "platform/kernel/BaseTypes.h"

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
    return COLORREF(red) | (COLORREF(green) << 8) | (COLORREF(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

inline constexpr int LF_FACESIZE = 32;

// The logical font record: 60 bytes, five 32-bit fields, eight byte fields
// and a face name of at most 31 bytes of code page 949 text, zero-ended.
struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTA;
static_assert(sizeof(LOGFONTA) == 60);

// The metrics handed to a font-family callback (in pixels of the font the
// family's LOGFONT makes); callers here ignore them.
struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICA;

struct RECT {
    LONG left, top, right, bottom;
};
struct POINT {
    LONG x, y;
};
struct SIZE {
    LONG cx, cy;
};

inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE HANGUL_CHARSET = 129;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE PROOF_QUALITY = 2;
inline constexpr int OPAQUE = 2;
inline constexpr int TRANSPARENT = 1;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_LEFT = 0;
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int BLACK_BRUSH = 4;
// Both stock fonts are the default font a new context has selected.
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;
inline constexpr DWORD RASTER_FONTTYPE = 0x0001;
inline constexpr DWORD DEVICE_FONTTYPE = 0x0002;
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

// Graphics objects and device contexts are handles to objects of the
// stand-in; a handle of the wrong kind, or one already deleted, is refused
// (the call fails) rather than used. The object types are opaque: the
// stand-in's own classes derive from them. They are complete here only so
// that a font or brush handle converts to HGDIOBJ as on the desktop.
struct GdiObject {
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

protected:
    GdiObject() = default;
};
struct GdiFont : GdiObject {
protected:
    GdiFont() = default;
};
struct GdiBrush : GdiObject {
protected:
    GdiBrush() = default;
};
struct DeviceContext;
struct WindowHandle;  // a window of the framework; only passed through here
using HGDIOBJ = GdiObject*;
using HFONT = GdiFont*;
using HBRUSH = GdiBrush*;
using HDC = DeviceContext*;
using HWND = WindowHandle*;

using FONTENUMPROCA = int (*)(const LOGFONTA* logicalFont, const TEXTMETRICA* metrics, DWORD fontType, LPARAM data);

// Fonts. CreateFontA gives nullptr only for arguments it cannot use (a null
// face name); a name that matches no family gets a substitute.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName);
HFONT CreateFontIndirectA(const LOGFONTA* logicalFont);
// Copies at most `size` bytes of the font's record (the LOGFONTA it was
// made from) into `buffer`; gives the bytes copied, 0 for a bad handle or
// any object but a font. With a null buffer gives the size of the record.
int GetObjectA(HGDIOBJ object, int size, void* buffer);
BOOL DeleteObject(HGDIOBJ object);
HBRUSH CreateSolidBrush(COLORREF colour);
// The stock white and black brushes and the default font; never deleted
// (DeleteObject on them succeeds and does nothing). nullptr for others.
HGDIOBJ GetStockObject(int which);

// Device contexts. GetDC of a window gives a context over a fresh white
// surface of the window's client size (the window framework registers
// windows with the stand-in; see platform/gdi/Surface.h); nullptr for a
// null window or when the framework gives no surface. A new context draws
// black text on an opaque white background with the default font.
// ReleaseDC gives a context back (1), or refuses one that is not live or
// belongs to another window (0). A context is live from its creation to
// its ReleaseDC; the other calls take a live context and refuse only null.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC context);
// Selects a font or a brush; gives the object selected before (the
// context's default font at first), or nullptr for a bad handle.
HGDIOBJ SelectObject(HDC context, HGDIOBJ object);
COLORREF SetTextColor(HDC context, COLORREF colour);
COLORREF SetBkColor(HDC context, COLORREF colour);
int SetBkMode(HDC context, int mode);

// Drawing and reading pixels. TextOutA draws `count` bytes of code page
// 949 text with the top-left corner of its first cell at (x, y); a byte
// that starts no valid character draws as U+FFFD. A character no installed
// face has draws as the face's missing-glyph box. TextOutW draws `count`
// UTF-16 units the same way (a surrogate pair is one character, a lone
// surrogate draws as itself), for characters code page 949 lacks; a zero
// unit draws nothing in either.
BOOL TextOutA(HDC context, int x, int y, LPCSTR bytes, int count);
BOOL TextOutW(HDC context, int x, int y, const WCHAR* units, int count);
COLORREF GetPixel(HDC context, int x, int y);
COLORREF SetPixel(HDC context, int x, int y, COLORREF colour);
int FillRect(HDC context, const RECT* rect, HBRUSH brush);

// Private font resources: a font file used by this process without
// installing it. AddFontResourceExA adds every face of the file named by
// `path` (code page 949; a TrueType, OpenType or collection file, or a
// bitmap font FreeType reads: BDF, PCF, PCF.gz), whatever the desktop's
// font configuration accepts, and gives the number of faces added, 0 when
// the file is not such a font. `flags` must hold FR_PRIVATE (the stand-in
// has no fonts of the session); with FR_NOT_ENUM the faces are not
// enumerated. From then on CreateFontA finds the faces by their family
// names before any installed family of that name; fonts made before keep
// what they matched. Adding a file again counts once more, and
// RemoveFontResourceExA takes one count away (the faces go with the last),
// FALSE when the file was not added with those flags. `reserved` must be
// null.
inline constexpr DWORD FR_PRIVATE = 0x10;
inline constexpr DWORD FR_NOT_ENUM = 0x20;
int AddFontResourceExA(LPCSTR path, DWORD flags, void* reserved);
BOOL RemoveFontResourceExA(LPCSTR path, DWORD flags, void* reserved);

// Calls `callback` once per installed font family (when `family` is null)
// with a LOGFONTA naming the family in code page 949: its Korean name when
// the user's language is Korean, otherwise its English name, otherwise its
// first name code page 949 can hold; a family with no such name is left
// out. Stops when the callback gives 0; gives the last callback's result.
int EnumFontFamiliesA(HDC context, LPCSTR family, FONTENUMPROCA callback, LPARAM data);
