/*
 * Converts a face name and replaces any decoding failure with one worded for the file-name
 * message.
 */
#include "app/FaceNameUtf8.h"

#include "platform/kernel/CodePage.h"

namespace typoran {

Expected<std::string> FaceNameUtf8(std::string_view cp949) {
    auto utf8 = platform::Cp949ToUtf8(cp949);
    if (!utf8) return Failure{"Cannot form a file name: the face name is not valid code page 949 text"};
    return std::move(*utf8);
}

}  // namespace typoran
