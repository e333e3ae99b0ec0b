/*
 * Words an errno value for a person: "write", a.bin and ENOENT give: Cannot write "a.bin": No such
 * file or directory.
 */
#include "io/Failure.h"

#include <system_error>

namespace typoran {

Failure FileFailure(const std::string& operation, const std::filesystem::path& file, int error) {
    return Failure{"Cannot " + operation + " \"" + file.string() +
                   "\": " + std::error_code(error, std::generic_category()).message()};
}

}  // namespace typoran
