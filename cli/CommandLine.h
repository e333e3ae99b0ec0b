#pragma once
// A kvfont command line run as a function: finds the command, reads its
// arguments with the shared option table and runs it. The executable and
// the web page's core both run commands this way.

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace typoran::cli {

// Runs `args` (the command and its arguments, without the program's name),
// writing results to `out` and failures to `err`; `version` is what
// --version prints. What the command cannot do for want of memory or
// another resource of the system ends in one line on `err` and status 2,
// never in a crash; unwinding removes the temporary files of unfinished
// outputs. Gives the exit status.
int RunCommandLine(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                   std::string_view version);

// Runs `args` as RunCommandLine does, but a command that gives a value
// (Command::runForValue: faces, make, check, compare) gives it as JSON in
// `json` instead of printing it; --help and a command that only writes
// files are refused. Gives the exit status.
int RunCommandForValue(std::span<const std::string_view> args, std::string& json, std::ostream& err);

}  // namespace typoran::cli
