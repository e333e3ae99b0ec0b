#include "cli/Commands.h"

#include <array>
#include <string>

namespace typoran::cli {

namespace {

constexpr std::array<const Command*, 6> kCommands{&kMakeCommand,  &kCompareCommand, &kBasicCommand,
                                                  &kFacesCommand, &kShowCommand,    &kCheckCommand};

}  // namespace

std::span<const Command* const> AllCommands() { return kCommands; }

int Report(std::ostream& err, std::string_view message, int status) {
    std::string line(message);
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    err << "kvfont: " << line << '\n';
    return status;
}

}  // namespace typoran::cli
