// Lookups in a resource module, and the calls that hand resources out.

#include "platform/framework/Resources.h"

#include <map>
#include <mutex>

#include "platform/framework/Icons.h"
#include "platform/framework/WindowHandle.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/UserLanguage.h"

namespace typoran::platform {

namespace {

// The resource of `items` with `matches`, in the user's language first,
// else the first in any language.
template <class T, class Matches>
const T* FindInLanguage(std::span<const T> items, Matches matches) {
    // The language is read once per lookup and a match in another language is only remembered,
    // because a later item may still be the user's. With an English and then a Korean entry of one
    // id, a Korean user gets the second; a user of neither language would get the first. The
    // result points into the module's own data, and an empty span gives null.
    const LANGID language = UserResourceLanguage();
    const T* any = nullptr;
    for (const T& item : items) {
        if (!matches(item)) continue;
        if (item.language == language) return &item;
        if (any == nullptr) any = &item;
    }
    return any;
}

}  // namespace

LANGID UserResourceLanguage() { return UserLanguageIsKorean() ? LANG_KOREAN_KOREA : LANG_ENGLISH_US; }

const DialogTemplate* FindDialogTemplate(const ResourceModule& module, UINT id) {
    return FindInLanguage(module.dialogs, [id](const DialogTemplate& d) { return d.id == id; });
}

const DialogInitData* FindDialogInit(const ResourceModule& module, UINT dialogId) {
    return FindInLanguage(module.dialogInit, [dialogId](const DialogInitData& d) { return d.dialogId == dialogId; });
}

// The language belongs to the table here, not to the single string, so FindInLanguage does not fit
// and its rule is written out again. A match in a table of another language does not end the
// search, since a later table may have the id in the user's language.
const StringResource* FindString(const ResourceModule& module, UINT id) {
    const LANGID language = UserResourceLanguage();
    const StringResource* any = nullptr;
    for (const StringTable& table : module.strings)
        for (const StringResource& string : table.strings) {
            if (string.id != id) continue;
            if (table.language == language) return &string;
            if (any == nullptr) any = &string;
        }
    return any;
}

const IconResource* FindIcon(const ResourceModule& module, UINT id) {
    return FindInLanguage(module.icons, [id](const IconResource& icon) { return icon.id == id; });
}

const VersionRecord* FindVersionRecord(const ResourceModule& module) {
    // Each record matches, so the language alone decides, and null means that the module has no
    // version record.
    return FindInLanguage(module.versions, [](const VersionRecord&) { return true; });
}

}  // namespace typoran::platform

namespace typoran::platform::framework {

QImage ImageOfIcon(HICON icon) { return icon != nullptr ? icon->image : QImage(); }

}  // namespace typoran::platform::framework

using namespace typoran::platform;

int LoadStringA(HINSTANCE instance, UINT id, LPSTR text, int size) {
    if (instance == nullptr) return 0;
    const StringResource* string = FindString(*instance, id);
    if (string == nullptr) return 0;
    // A text that Utf8ToCp949 gives no result for is handed out as an empty string.
    return framework::CopyOut(Utf8ToCp949(string->text).value_or(std::string()), text, size);
}

HICON LoadIconA(HINSTANCE instance, UINT id) {
    if (instance == nullptr) return nullptr;
    const IconResource* resource = FindIcon(*instance, id);
    // The copy below indexes the pixels without a check of its own, so their count must be exactly
    // width times height: a 32 x 32 icon needs 1024.
    if (resource == nullptr || resource->bitsPerPixel != 32 ||
        resource->pixels.size() != std::size_t(resource->width) * std::size_t(resource->height))
        return nullptr;
    // One image per resource, made on first use and kept for the
    // program's life, as the platform shares the icons of resources.
    static std::mutex* lock = new std::mutex;
    // The key is the address of the resource, so a module's icon data must stay in place once an
    // icon was loaded from it.
    static auto* loaded = new std::map<const IconResource*, IconImage*>;
    std::lock_guard guard(*lock);
    // A new key gets a null entry, and the reference lets the assignment below fill that entry in
    // the map.
    IconImage*& icon = (*loaded)[resource];
    if (icon == nullptr) {
        QImage image(resource->width, resource->height, QImage::Format_ARGB32);
        for (int y = 0; y < resource->height; ++y)
            for (int x = 0; x < resource->width; ++x)
                image.setPixel(x, y, resource->pixels[std::size_t(y) * std::size_t(resource->width) + std::size_t(x)]);
        icon = new IconImage{image};
    }
    return icon;
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        default:
            return 0;
    }
}

BOOL DrawIcon(HDC context, int x, int y, HICON icon) {
    const auto surface = SurfaceOf(context);
    if (!surface || icon == nullptr || icon->image.isNull()) return FALSE;
    // Scaled to the large icon size, each pixel blended over the surface.
    const int width = GetSystemMetrics(SM_CXICON), height = GetSystemMetrics(SM_CYICON);
    const QImage& image = icon->image;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            // Takes the nearest source pixel without smoothing. For a 48 pixel wide image, column
            // 31 reads source column 31 * 48 / 32 = 46; the index stays below the image's width
            // because column stays below 32.
            const QRgb pixel = image.pixel(column * image.width() / width, row * image.height() / height);
            const int alpha = qAlpha(pixel);
            if (alpha == 0) continue;
            const COLORREF under = surface->Pixel(x + column, y + row);
            // CLR_INVALID is no colour and must not enter the blend, so such a pixel is skipped
            // and the rest of the icon is still drawn.
            if (under == CLR_INVALID) continue;
            const auto blend = [alpha](int over, int back) {
                // Adding 127 rounds to the nearest value: alpha 128 with 255 over 0 gives (32640 +
                // 127) / 255 = 128. Alpha 255 gives exactly the icon's colour, and the result
                // cannot exceed a BYTE.
                return BYTE((over * alpha + back * (255 - alpha) + 127) / 255);
            };
            surface->SetPixel(x + column, y + row,
                              RGB(blend(qRed(pixel), GetRValue(under)), blend(qGreen(pixel), GetGValue(under)),
                                  blend(qBlue(pixel), GetBValue(under))));
        }
    return TRUE;
}
