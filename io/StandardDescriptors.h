#pragma once
// Standard input, output and error that a program was started without
// (`>&-`). Left free, such a descriptor would be the next one the program
// opens: an output's temporary file would become "standard output", and a
// report written there would land inside the font.

namespace typoran {

// Puts a placeholder on each of descriptors 0, 1 and 2 that is closed, so
// that no file the program opens takes its number, and remembers which
// they were. Reading and writing through a placeholder fail with "Bad file
// descriptor", as they did on the closed descriptor. Call it first thing in
// main, before any thread or file.
void OccupyClosedStandardDescriptors();

// Whether standard descriptor `fd` (0, 1 or 2) was closed when the program
// started, as OccupyClosedStandardDescriptors found it; false for any other
// descriptor, and before that call.
bool WasClosedAtStart(int fd);

}  // namespace typoran
