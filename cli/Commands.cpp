#include "cli/Commands.h"

#include <string>

namespace typoran::cli {

int Report(std::ostream& err, std::string_view message, int status) {
    std::string line(message);
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    err << "kvfont: " << line << '\n';
    return status;
}

}  // namespace typoran::cli
