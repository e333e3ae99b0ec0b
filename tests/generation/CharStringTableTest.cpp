/*
 * Builds the character string table and checks its bytes: chosen entries against known codes, then
 * every converted entry for its length and zero ending, and last that the result doesn't depend on
 * what the table held before.
 */
#include "generation/CharStringTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace typoran {
namespace {

TEST(CharStringTable, EntriesAreTheCodePage949BytesOfTheirCharacters) {
    auto table = std::make_unique<CharStringTable>();
    BuildCharStringTable(*table);
    const struct {
        // Syllables follow Unicode order from U+AC00, so 2 is U+AC02 and 11'171 is U+D7A3, the
        // last one.
        int k;
        unsigned char bytes[3];
    } cases[] = {
        {0, {0xB0, 0xA1, 0x00}},       // 가
        {2, {0x81, 0x41, 0x00}},       // 갂, outside KS X 1001
        {11'171, {0xC6, 0x52, 0x00}},  // 힣
        {11'172, {'A', 0, 0}},        {11'197, {'Z', 0, 0}}, {11'198, {'a', 0, 0}},
        {11'223, {'z', 0, 0}},        {11'224, {'0', 0, 0}}, {11'233, {'9', 0, 0}},
    };
    for (const auto& c : cases) {
        const auto& entry = table->entries[std::size_t(c.k)];
        // Comparing all three bytes also checks the zeros after a one-byte letter.
        EXPECT_EQ(std::memcmp(entry.data(), c.bytes, 3), 0) << "entry " << c.k;
    }
    for (int k = 0; k < kConvertedEntryCount; ++k) {
        const auto& entry = table->entries[std::size_t(k)];
        if (k < kUpperSlotFirst) {
            EXPECT_TRUE(entry[0] != 0 && entry[1] != 0 && entry[2] == 0) << "syllable entry " << k;
        } else {
            EXPECT_TRUE(entry[0] != 0 && entry[1] == 0 && entry[2] == 0) << "Latin entry " << k;
        }
    }
}

TEST(CharStringTable, BuildingTwiceGivesTheSameBytes) {
    auto first = std::make_unique<CharStringTable>();
    auto second = std::make_unique<CharStringTable>();
    // An entry byte the build left unwritten would stay 'Z' here and differ from the first table.
    for (auto& entry : second->entries) entry.fill('Z');
    BuildCharStringTable(*first);
    BuildCharStringTable(*second);
    EXPECT_EQ(std::memcmp(first.get(), second.get(), sizeof(CharStringTable)), 0);
}

}  // namespace
}  // namespace typoran
