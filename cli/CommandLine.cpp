/*
 * Turns a list of words into one command's run and gives its exit status. Both entry points do
 * their work inside Guarded, which turns standard exceptions into a reported failure. The first
 * word picks a command from AllCommands(), the rest is parsed against that command's own options,
 * and only then is one of its two functions called: run to print, or runForValue to fill a JSON
 * string. The value path refuses requests for help, which the printing path answers itself.
 */
#include "cli/CommandLine.h"

#include <exception>
#include <new>
#include <string>
#include <system_error>

#include "cli/Commands.h"

namespace typoran::cli {

namespace {

void PrintUsage(std::ostream& out) {
    out << "Usage: kvfont COMMAND [OPTION]... [OPERAND]...\n"
           "Makes and inspects the font files of the player.\n"
           "\n"
           "Commands:\n";
    for (const Command* command : AllCommands()) {
        const std::string name(command->name);
        // Pads the name to eight columns: "make" gets four spaces. A name must not pass eight
        // characters, since the unsigned subtraction would wrap to a huge count, and one of
        // exactly eight would touch its summary.
        out << "  " << name << std::string(8 - name.size(), ' ') << command->summary << '\n';
    }
    out << "\n"
           "  kvfont --help            show this help\n"
           "  kvfont --version         show the version\n"
           "  kvfont COMMAND --help    show the help of COMMAND\n";
}

void PrintCommandHelp(const Command& command, std::ostream& out) {
    out << "Usage: kvfont " << command.name << ' ' << command.synopsis << "\n\n"
        << command.description << "\nOptions:\n"
        << OptionsHelp(command.options);
}

const Command* FindCommand(std::string_view name) {
    for (const Command* command : AllCommands())
        if (command->name == name) return command;
    return nullptr;
}

int Unknown(std::string_view first, std::ostream& err) {
    return Report(err, first.starts_with("-") ? "unknown option '" + std::string(first) + "'; try 'kvfont --help'"
                                              : "unknown command '" + std::string(first) + "'; try 'kvfont --help'");
}

int Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err, std::string_view version) {
    if (args.empty()) return Report(err, "no command given; try 'kvfont --help'");
    const std::string_view first = args.front();
    if (first == "--help" || first == "-h") {
        PrintUsage(out);
        return kExitSuccess;
    }
    if (first == "--version") {
        out << version << '\n';
        return kExitSuccess;
    }
    const Command* command = FindCommand(first);
    if (command == nullptr) return Unknown(first, err);
    const std::string name(command->name);
    auto arguments = ParseArguments(args.subspan(1), command->options);
    if (!arguments)
        return Report(err, name + ": " + arguments.failure().message + "; try 'kvfont " + name + " --help'");
    // Help is answered before the command runs, so the command's own checks, such as for a missing
    // FILE, do not get in its way.
    if (arguments->Has(OptionId::Help)) {
        PrintCommandHelp(*command, out);
        return kExitSuccess;
    }
    return command->run(*arguments, out, err);
}

int RunForValue(std::span<const std::string_view> args, std::string& json, std::ostream& err) {
    if (args.empty()) return Report(err, "no command given");
    const Command* command = FindCommand(args.front());
    if (command == nullptr) return Unknown(args.front(), err);
    const std::string name(command->name);
    // A null runForValue marks a command without a value; testing it here keeps the call at the
    // end from going through a null pointer.
    if (command->runForValue == nullptr) return Report(err, name + " gives no value, only the files it writes");
    auto arguments = ParseArguments(args.subspan(1), command->options);
    if (!arguments) return Report(err, name + ": " + arguments.failure().message);
    if (arguments->Has(OptionId::Help)) return Report(err, "--help gives no value, only text");
    return command->runForValue(*arguments, json, err);
}

// `run()`, or one line on `err` and status 2 for what the system could not
// give it.
template <typename Run>
int Guarded(std::ostream& err, Run run) {
    // The order of the handlers matters: bad_alloc and system_error both derive from
    // std::exception, so the general handler placed first would take them and their own wording
    // would be lost.
    try {
        return run();
    } catch (const std::bad_alloc&) {
        return Report(err, "out of memory");
    } catch (const std::system_error& error) {
        return Report(err, std::string("the system refused a resource: ") + error.code().message());
    } catch (const std::exception& error) {
        return Report(err, error.what());
    }
}

}  // namespace

int RunCommandLine(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                   std::string_view version) {
    return Guarded(err, [&] { return Run(args, out, err, version); });
}

int RunCommandForValue(std::span<const std::string_view> args, std::string& json, std::ostream& err) {
    return Guarded(err, [&] { return RunForValue(args, json, err); });
}

}  // namespace typoran::cli
