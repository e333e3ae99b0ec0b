#pragma once
// The resources a program carries: dialog templates, their initialisation
// data, string tables, icons and the version record, each in one or more
// languages. The program's resources are linked into it as data
// (resources/ defines ProgramResources()); a lookup takes the user's
// language first and any other language after it.
//
// Texts are UTF-8 here, as the resource compiler's output holds Unicode;
// the narrow calls hand them out in code page 949. Positions and sizes of
// templates are dialog units of the template's font.

#include <cstdint>
#include <span>

#include "platform/framework/WinUser.h"

struct DialogItemTemplate {
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    int id;
    const char* windowClass;  // WC_BUTTON, WC_STATIC, WC_COMBOBOX, PROGRESS_CLASS
    const char* text;
};

struct DialogTemplate {
    UINT id;
    LANGID language;
    DWORD style;
    DWORD exStyle;
    short cx, cy;  // the client area
    const char* caption;
    WORD pointSize;
    const char* faceName;
    BYTE charSet;
    std::span<const DialogItemTemplate> items;  // template order, also the tab order
};

// One message the dialog sends to one of its controls while it initialises
// (CB_ADDSTRING with the text: an item of a list).
struct DialogInitItem {
    int controlId;
    UINT message;
    const char* text;
};

struct DialogInitData {
    UINT dialogId;
    LANGID language;
    std::span<const DialogInitItem> items;  // in the order they are sent
};

struct StringResource {
    UINT id;
    const char* text;
};

struct StringTable {
    LANGID language;
    std::span<const StringResource> strings;
};

struct IconResource {
    UINT id;
    LANGID language;
    int width, height;
    int bitsPerPixel;
    // 0xAARRGGBB, rows from the top, width x height of them.
    std::span<const std::uint32_t> pixels;
};

struct VersionString {
    const char* key;
    const char* value;
};

struct VersionRecord {
    LANGID language;
    WORD codePage;
    WORD fileVersion[4];
    WORD productVersion[4];
    std::span<const VersionString> strings;
};

struct ResourceModule {
    std::span<const DialogTemplate> dialogs;
    std::span<const DialogInitData> dialogInit;
    std::span<const StringTable> strings;
    std::span<const IconResource> icons;
    std::span<const VersionRecord> versions;
};

// The program's own resources. Not defined by the framework: every program
// that uses it links the library that defines them (resources/).
const ResourceModule& ProgramResources();

namespace typoran::platform {

// LANG_KOREAN_KOREA when the first of LC_ALL, LC_MESSAGES and LANG that is
// set starts with "ko", LANG_ENGLISH_US otherwise; read afresh every time.
LANGID UserResourceLanguage();

// Lookups in the user's language, else in any language the module has
// (the first one it lists); null when the module has no such resource.
const DialogTemplate* FindDialogTemplate(const ResourceModule& module, UINT id);
const DialogInitData* FindDialogInit(const ResourceModule& module, UINT dialogId);
const StringResource* FindString(const ResourceModule& module, UINT id);
const IconResource* FindIcon(const ResourceModule& module, UINT id);
const VersionRecord* FindVersionRecord(const ResourceModule& module);

}  // namespace typoran::platform
