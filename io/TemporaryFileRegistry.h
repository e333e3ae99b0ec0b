#pragma once
// The temporary files of the outputs in progress, known to the signal
// handlers. SIGINT, SIGTERM, SIGHUP and SIGPIPE remove every one of them, then end
// the process by that signal (status 128 + signal in a shell), so an
// interrupted program leaves only what was there before or complete new
// files. SIGXFSZ is ignored, so that a file-size limit makes a write fail
// with its message instead of killing the process silently. The handlers
// are installed with the first output, on any thread; a signal that the
// process was started ignoring (as nohup does) stays ignored. SIGKILL
// cannot be handled: what it leaves, and who removes it, OutputFile.h
// says.

namespace typoran {

// Installs the handlers above, once; every output calls it before it
// writes anything.
void InstallOutputSignalHandlers();

// Registers the temporary file `path` (NUL-terminated, copied) as in
// progress. Gives the token for ForgetTemporaryFile, or -1 when the path is
// too long or too many files are in progress at once; such a file is not
// removed on a signal (the program's outputs never come near the limit).
int RegisterTemporaryFile(const char* path);

// The file of `token` is no longer in progress: renamed into place or
// removed. A token of -1 is ignored.
void ForgetTemporaryFile(int token);

// While one of these lives, on any thread, a terminating signal waits: it
// takes effect, with the usual removal of temporary files, when the last
// one ends. Meanwhile no thread begins a new one (it waits for the end
// instead), so every temporary file named in such a step is known to the
// removal, and threads that keep writing cannot hold the signal off. One
// inside another on the same thread is part of it. Outputs that are put in
// place together hold one across their renames, so a signal finds all of
// them in place or none; a temporary file is named and registered inside
// one.
class SignalsDeferred {
public:
    SignalsDeferred();
    ~SignalsDeferred();
    SignalsDeferred(const SignalsDeferred&) = delete;
    SignalsDeferred& operator=(const SignalsDeferred&) = delete;
};

}  // namespace typoran
