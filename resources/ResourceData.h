#pragma once
// The parts of the program's resources, one file each, gathered into the
// module by ProgramResources.cpp.

#include <span>

#include "platform/framework/Resources.h"

namespace typoran::resources {

std::span<const DialogTemplate> Dialogs();
std::span<const DialogInitData> DialogInit();
std::span<const StringTable> Strings();
std::span<const IconResource> Icons();
std::span<const VersionRecord> Versions();

// The copyright line of the About box and of the version record.
inline constexpr const char* kCopyright = "Copyright (C) 2026 Typoran developers";

}  // namespace typoran::resources
