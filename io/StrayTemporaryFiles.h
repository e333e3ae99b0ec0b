#pragma once
// The names of the temporary files beside outputs, and the removal of
// those that a writer left behind when it was killed (SIGKILL, a crash, a
// power cut), which no signal handler could remove. A name says which
// process wrote it, and the writer holds a lock on the file for as long as
// it has it open, so a later program can tell that a stray's writer is
// gone for certain.

#include <filesystem>

namespace typoran {

// A fresh name for a temporary file of this process in `directory`:
// `.typoran-PID-XXXXXXXX.tmp`, short enough to sit beside a target of any
// legal length.
std::filesystem::path TemporaryName(const std::filesystem::path& directory);

// Marks the temporary file open on `fd` as this process's work in
// progress, for as long as the descriptor (or a copy of it) is open: a
// lock that no process's end can leave behind. Nothing when the file
// system has no locks; such a file is then never taken for a stray.
void HoldTemporaryFile(int fd);

// Removes from `directory` the temporary files of this program whose
// writer is gone: its process no longer exists and no one holds the file's
// lock. Files of a live process, files it cannot lock and every other name
// are left alone. Done once for each directory in the life of a process,
// by its first output there; nothing is told when it cannot be done.
void RemoveStrayTemporaryFiles(const std::filesystem::path& directory);

}  // namespace typoran
