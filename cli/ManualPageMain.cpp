// kvfont_manual_page TEMPLATE VERSION: prints the manual page kvfont(1),
// the template filled from the command and option tables. Run by the build.

#include <fstream>
#include <iostream>
#include <sstream>

#include "cli/ManualPage.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kvfont_manual_page TEMPLATE VERSION\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream manualTemplate;
    manualTemplate << in.rdbuf();
    if (!in) {
        std::cerr << "kvfont_manual_page: cannot read " << argv[1] << '\n';
        return 2;
    }
    const auto page = typoran::cli::FillManualTemplate(manualTemplate.str(), argv[2], typoran::cli::AllCommands());
    if (!page) {
        std::cerr << "kvfont_manual_page: " << argv[1] << ": " << page.failure().message << '\n';
        return 2;
    }
    std::cout << *page << std::flush;
    return std::cout ? 0 : 2;
}
