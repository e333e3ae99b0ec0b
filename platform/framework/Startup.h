#pragma once
// The framework's start on the window thread: it takes calls from other
// threads and gives platform/gdi the surfaces of windows. Idempotent; the
// framework calls it whenever it makes a window.

namespace typoran::platform::framework {

void StartFramework();

}  // namespace typoran::platform::framework
