#include "generation/CharStringTable.h"

#include <cstring>

#include "generation/ConversionRepertoire.h"
#include "platform/kernel/Kernel.h"

namespace typoran {

void BuildCharStringTable(CharStringTable& table) {
    for (int index = 0; index < kConvertedEntryCount; ++index) {
        const WCHAR text[2] = {static_cast<WCHAR>(ConversionRepertoire(index).codePoint), 0};
        char converted[5] = {};
        // The terminating zero is converted too, so a one-byte character
        // gives two bytes and the third stays zero.
        WideCharToMultiByte(CP_ACP, 0, text, -1, converted, sizeof converted, nullptr, nullptr);
        std::memcpy(table.entries[std::size_t(index)].data(), converted, 3);
    }
}

}  // namespace typoran
