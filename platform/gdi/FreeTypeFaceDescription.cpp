/*
 * Turns a font file into plain descriptions that the matching can compare without FreeType.
 * DescribeFontFile opens the faces in turn, passes over those that can't be drawn and hands the
 * rest to DescribeFace, which reads the name, OS/2 and head tables, bitmap properties and the
 * Unicode character map. Where a source is absent it goes on to a weaker one, down to FreeType's
 * style flags. The helpers translate OpenType numbers, weight words and name records into
 * fontconfig's scales, language tags and UTF-8. Nothing is kept between calls, but DescribeFace
 * may leave a different character map selected on the face it is given.
 */
#include "platform/gdi/FreeTypeFaceDescription.h"

#include FT_BDF_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <tuple>

#include "platform/gdi/FreeTypeHandles.h"
#include "platform/gdi/KsX1001.h"

namespace typoran::platform {

namespace {

// An OpenType usWeightClass on fontconfig's weight scale (its own table,
// linear between the points).
int WeightFromOpenType(int weight) {
    // The points must stay in ascending order, since the search takes the first one not below the
    // weight. The entry for 0 gives weights under 100 an interval to fall in.
    static constexpr std::array<std::pair<int, int>, 13> kMap{{{0, 0},
                                                               {100, 0},
                                                               {200, 40},
                                                               {300, 50},
                                                               {350, 55},
                                                               {380, 75},
                                                               {400, 80},
                                                               {500, 100},
                                                               {600, 180},
                                                               {700, 200},
                                                               {800, 205},
                                                               {900, 210},
                                                               {1000, 215}}};
    // Some fonts give the weight in hundreds.
    if (weight >= 1 && weight <= 9) weight *= 100;
    // Keeps the weight within the table, so the loop finds an interval: 1000 is the last point,
    // and anything larger is treated as 1000.
    weight = std::clamp(weight, 1, 1000);
    for (std::size_t i = 1; i < kMap.size(); ++i) {
        if (weight > kMap[i].first) continue;
        const auto [ot0, fc0] = kMap[i - 1];
        const auto [ot1, fc1] = kMap[i];
        // Integer interpolation between the two points. For 650 they are 600 at 180 and 700 at
        // 200, so the result is 180 + 20 * 50 / 100 = 190. An exact point gives its own value: 700
        // gives 200.
        return fc0 + (fc1 - fc0) * (weight - ot0) / (ot1 - ot0);
    }
    return kMap.back().second;
}

// Drops spaces, hyphens and underscores and lowers the case, so "Semi-Bold", "semi bold" and
// "SEMIBOLD" all become "semibold", the spelling the weight table uses. The cast to unsigned char
// is needed because std::tolower is undefined for negative values, which UTF-8 bytes can be.
std::string Folded(std::string_view text) {
    std::string folded;
    for (const char c : text)
        if (c != ' ' && c != '-' && c != '_') folded += char(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// The weight names fontconfig knows, on its scale.
constexpr std::array<std::pair<std::string_view, int>, 23> kWeightNames{
    {{"thin", 0},        {"extralight", 40}, {"ultralight", 40},  {"demilight", 55},   {"semilight", 55},
     {"light", 50},      {"book", 75},       {"regular", 80},     {"normal", 80},      {"medium", 100},
     {"demibold", 180},  {"demi", 180},      {"semibold", 180},   {"extrabold", 205},  {"superbold", 205},
     {"ultrabold", 205}, {"bold", 200},      {"ultrablack", 215}, {"superblack", 215}, {"extrablack", 215},
     {"ultra", 205},     {"black", 210},     {"heavy", 210}}};

// A weight named exactly (a bitmap font's WEIGHT_NAME); -1 for none.
int WeightNamed(std::string_view name) {
    // The whole name must match, so "Condensed Bold" gives -1 here, though WeightInStyle finds 200
    // in it.
    const std::string folded = Folded(name);
    for (const auto& [weightName, weight] : kWeightNames)
        if (folded == weightName) return weight;
    return -1;
}

// A weight named inside a style name ("Condensed Bold"); -1 for none.
int WeightInStyle(std::string_view style) {
    const std::string folded = Folded(style);
    // The first entry found inside the text wins, so the order of kWeightNames matters: a compound
    // has to stand before the shorter word it contains. "Extra Light" folds to "extralight" and
    // gives 40; were "light" listed earlier, it would give 50.
    for (const auto& [weightName, weight] : kWeightNames)
        if (folded.find(weightName) != std::string::npos) return weight;
    return -1;
}

// An OpenType usWidthClass on fontconfig's width scale.
int WidthFromOpenType(int widthClass) {
    // Indexed by the class less one: class 3 gives 75 and class 5 gives 100. Classes outside 1 to
    // 9, such as 0, count as normal width.
    static constexpr std::array<int, 9> kWidths{50, 63, 75, 87, 100, 113, 125, 150, 200};
    return widthClass >= 1 && widthClass <= 9 ? kWidths[std::size_t(widthClass - 1)] : kNormalWidth;
}

// The language of a name record, as fontconfig tags the common ones.
std::string LanguageOf(const FT_SfntName& name) {
    if (name.platform_id == TT_PLATFORM_MICROSOFT) {
        // The low ten bits hold the language and the bits above them the region, so 0x0409 and
        // 0x0809 both reduce to 0x09 and give "en", and 0x0412 gives "ko".
        switch (name.language_id & 0x3FF) {  // the primary language
            case 0x09:
                return "en";
            case 0x12:
                return "ko";
            case 0x11:
                return "ja";
            case 0x04:
                // Chinese is the one language here whose region matters: the identifiers for
                // Taiwan, Hong Kong and Macao mean traditional characters, and the others are
                // tagged as simplified.
                return (name.language_id == 0x0404 || name.language_id == 0x0C04 || name.language_id == 0x1404)
                           ? "zh-tw"
                           : "zh-cn";
            case 0x07:
                return "de";
            case 0x0C:
                return "fr";
            case 0x0A:
                return "es";
            case 0x10:
                return "it";
            case 0x19:
                return "ru";
            default:
                return "und";
        }
    }
    if (name.platform_id == TT_PLATFORM_MACINTOSH) {
        // The Macintosh platform numbers languages in its own way, so its identifiers are compared
        // whole and can't share the switch above.
        switch (name.language_id) {
            case TT_MAC_LANGID_ENGLISH:
                return "en";
            case TT_MAC_LANGID_KOREAN:
                return "ko";
            case TT_MAC_LANGID_JAPANESE:
                return "ja";
            default:
                return "und";
        }
    }
    return "und";
}

// The text of a name record in UTF-8; empty when it is in an encoding
// read here not at all (a legacy double-byte one).
std::string TextOf(const FT_SfntName& name) {
    std::string text;
    // Appends one code point as one to four bytes of UTF-8, by its size. U+AC00 falls in the
    // three-byte range and becomes EA B0 80.
    const auto append = [&text](char32_t c) {
        if (c < 0x80) {
            text += char(c);
        } else if (c < 0x800) {
            text += char(0xC0 | (c >> 6));
            text += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text += char(0xE0 | (c >> 12));
            text += char(0x80 | ((c >> 6) & 0x3F));
            text += char(0x80 | (c & 0x3F));
        } else {
            text += char(0xF0 | (c >> 18));
            text += char(0x80 | ((c >> 12) & 0x3F));
            text += char(0x80 | ((c >> 6) & 0x3F));
            text += char(0x80 | (c & 0x3F));
        }
    };
    // These records hold big-endian 16-bit units. Microsoft's other encodings are left out, so
    // such a record yields an empty text, which NameTableFamilies passes over.
    const bool utf16 = name.platform_id == TT_PLATFORM_APPLE_UNICODE ||
                       (name.platform_id == TT_PLATFORM_MICROSOFT &&
                        (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_UCS_4 ||
                         name.encoding_id == TT_MS_ID_SYMBOL_CS));
    if (utf16) {
        // Steps through whole two-byte units; the bound leaves out an odd byte at the end.
        for (FT_UInt i = 0; i + 1 < name.string_len; i += 2) {
            char32_t c = char32_t(name.string[i] << 8 | name.string[i + 1]);
            if (c >= 0xD800 && c < 0xDC00 && i + 3 < name.string_len) {
                const char32_t low = char32_t(name.string[i + 2] << 8 | name.string[i + 3]);
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
            // Null characters are dropped, so none ends up inside a family name.
            if (c != 0) append(c);
        }
    } else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN) {
        for (FT_UInt i = 0; i < name.string_len; ++i)
            if (name.string[i] < 0x80 && name.string[i] != 0) append(name.string[i]);  // ASCII only
    }
    return text;
}

// The family names of the name table: the typographic family's records,
// then the family's, each in the order of platform, encoding and language.
std::vector<std::pair<std::string, std::string>> NameTableFamilies(FT_Face face) {
    std::vector<std::pair<std::string, std::string>> families;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    std::vector<std::tuple<int, int, int, FT_UInt>> records;  // (platform, encoding, language, record)
    std::vector<FT_SfntName> names(count);
    // A record that can't be read is left out of `records`, while its slot in `names` stays, so
    // that the index stored in each tuple remains right.
    for (FT_UInt i = 0; i < count; ++i)
        if (FT_Get_Sfnt_Name(face, i, &names[i]) == 0)
            records.emplace_back(names[i].platform_id, names[i].encoding_id, names[i].language_id, i);
    // The record's index is the last member of the tuple, so records equal in platform, encoding
    // and language keep the font's own order and the result doesn't vary.
    std::sort(records.begin(), records.end());
    // The outer loop runs over the name identifiers, so a typographic family comes before a plain
    // one whatever the platforms of their records.
    for (const FT_UShort nameId : {FT_UShort(TT_NAME_ID_TYPOGRAPHIC_FAMILY), FT_UShort(TT_NAME_ID_FONT_FAMILY)}) {
        for (const auto& record : records) {
            const FT_SfntName& name = names[std::get<3>(record)];
            if (name.name_id != nameId) continue;
            std::string text = TextOf(name);
            if (text.empty()) continue;
            // The first record with a given text also decides its language. If a Macintosh English
            // record and a Microsoft Korean one hold the same name, the name stays tagged "en",
            // because platform 1 sorts before platform 3.
            const bool known =
                std::any_of(families.begin(), families.end(), [&](const auto& entry) { return entry.first == text; });
            if (!known) families.emplace_back(std::move(text), LanguageOf(name));
        }
    }
    return families;
}

// Gives the text of a bitmap font's property. A missing property, one that isn't text and a null
// pointer all give "", which WeightNamed answers with -1, so the caller goes on to its next
// source.
std::string BdfAtom(FT_Face face, const char* property) {
    BDF_PropertyRec value{};
    if (FT_Get_BDF_Property(face, property, &value) != 0 || value.type != BDF_PROPERTY_TYPE_ATOM ||
        value.u.atom == nullptr)
        return "";
    return value.u.atom;
}

bool HasUnicodeMap(FT_Face face) {
    for (FT_Int i = 0; i < face->num_charmaps; ++i)
        if (face->charmaps[i]->encoding == FT_ENCODING_UNICODE) return true;
    return false;
}

}  // namespace

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many bytes of `b` as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool FaceDescription::Named(const std::string& family) const {
    return std::any_of(families.begin(), families.end(),
                       [&](const auto& entry) { return EqualIgnoringCase(entry.first, family); });
}

// Each value is taken from the most exact source that has it. For the weight these are the OS/2
// class, the WEIGHT_NAME property, a weight word in the style name and at last the bold flag;
// changing that order changes which faces count as bold.
FaceDescription DescribeFace(FT_Face face, const std::string& path, int index) {
    FaceDescription described;
    described.path = path;
    described.index = index;
    described.outline = FT_IS_SCALABLE(face);
    if (face->style_name != nullptr) described.style = face->style_name;
    const bool unicode = HasUnicodeMap(face);
    if (FT_IS_SFNT(face)) described.families = NameTableFamilies(face);
    // With no usable name record, FreeType's own family name stands in. It is tagged "en" for a
    // face with a Unicode map and left without a language otherwise.
    if (described.families.empty() && face->family_name != nullptr)
        described.families.emplace_back(face->family_name, unicode ? "en" : "");

    // -1 means not known yet. Zero can't serve for that, since it is a real value on both scales:
    // thin, and roman.
    int weight = -1, slant = -1;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF, so the pointer alone doesn't show
    // that there is data.
    if (os2 != nullptr && os2->version != 0xFFFF) {
        // A class of 0 is taken as unstated and left to the later sources; WeightFromOpenType
        // would turn it into thin.
        if (os2->usWeightClass != 0) weight = WeightFromOpenType(os2->usWeightClass);
        described.width = WidthFromOpenType(os2->usWidthClass);
        // Bit 9 of fsSelection marks oblique and bit 0 italic. Oblique is tested first, so a face
        // with both bits set gets 110. With neither set, the slant is left to the style flags
        // further down.
        if (os2->fsSelection & (1u << 9))
            slant = 110;  // oblique
        else if (os2->fsSelection & 1u)
            slant = kItalicSlant;
    }
    if (const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD)))
        described.version = head->Font_Revision;
    // A bitmap font without Unicode characters is described by FreeType's
    // flags alone, as fontconfig leaves it undescribed.
    if (weight < 0 && unicode) weight = WeightNamed(BdfAtom(face, "WEIGHT_NAME"));
    if (weight < 0 && unicode) weight = WeightInStyle(described.style);
    // The last resort. A face not flagged bold counts as medium, 100, when it has a Unicode map
    // and as regular, 80, when it has none.
    if (weight < 0)
        weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? kBoldWeight : (unicode ? kMediumWeight : kRegularWeight);
    if (slant < 0) slant = (face->style_flags & FT_STYLE_FLAG_ITALIC) ? kItalicSlant : kRomanSlant;
    described.weight = weight;
    described.slant = slant;

    // FreeType walks the selected character map, so the Unicode one must be selected before the
    // first character is asked for. If there is none, coverage stays empty and Has answers false
    // for any code point.
    if (unicode && FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
        described.coverage.assign(0x10000, false);
        FT_UInt glyph = 0;
        // A glyph index of 0 marks the end of the map. Characters from 0x10000 up are walked but
        // not recorded, because coverage has exactly 0x10000 entries.
        for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0; c = FT_Get_Next_Char(face, c, &glyph))
            if (c < 0x10000) described.coverage[c] = true;
    }
    // An empty coverage settles the answer at once. Otherwise `korean` is also the loops'
    // condition, so they stop at the first character the face lacks.
    bool korean = !described.coverage.empty();
    for (char32_t c = 0x3131; korean && c <= 0x3163; ++c) korean = described.Has(c);
    // Of all the syllables in the Unicode block, just those with a KS X 1001 code are required, so
    // a font limited to that set still counts as Korean.
    for (char32_t c = 0xAC00; korean && c <= 0xD7A3; ++c)
        if (KsX1001Code(c) != 0) korean = described.Has(c);
    described.korean = korean;
    bool letters = !described.coverage.empty();
    // The small letter lies 0x20 above its capital: 'A' is 0x41 and 'a' is 0x61. One missing
    // letter in either case makes the answer false.
    for (char32_t c = 'A'; letters && c <= 'Z'; ++c) letters = described.Has(c) && described.Has(c + 0x20);
    described.letters = letters;
    return described;
}

std::vector<FaceDescription> DescribeFontFile(FT_Library library, const std::string& path) {
    std::vector<FaceDescription> faces;
    // The number of faces is known once a face is open, so the loop starts with 1 and takes the
    // real count from each face it opens. A collection of four raises it to 4 on the first pass.
    FT_Long count = 1;
    for (FT_Long index = 0; index < count; ++index) {
        FT_Face opened = nullptr;
        // The first face that can't be opened ends the walk, and the faces described before it are
        // kept. A file that isn't a font fails at index 0 and gives an empty list.
        if (FT_New_Face(library, path.c_str(), index, &opened) != 0) break;
        const FreeTypeFace face(opened);
        count = face->num_faces;
        const bool drawable = (FT_IS_SCALABLE(opened) || face->num_fixed_sizes > 0) && face->num_charmaps > 0;
        if (!drawable) continue;
        FaceDescription described = DescribeFace(opened, path, int(index));
        // Faces can be left out here and above, so a position in the result isn't the face's
        // number in the file; use its `index` for that.
        if (!described.families.empty()) faces.push_back(std::move(described));
    }
    return faces;
}

}  // namespace typoran::platform
