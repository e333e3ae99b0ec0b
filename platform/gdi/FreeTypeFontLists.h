#pragma once
// The fonts the matching without fontconfig knows: the installed ones (the
// font files under the folders of TYPORAN_FONT_DIRS) and the private font
// resources this process added. Both lists are read and changed under one
// lock; a face description, once listed, is never changed. The installed
// fonts are read again by RescanInstalledFonts (FontsGeneration.h) when the
// folders or the variable changed.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/FontsGeneration.h"
#include "platform/gdi/FreeTypeFaceDescription.h"

namespace typoran::platform {

struct PrivateFontFile {
    int count = 0;  // adds not yet removed
    bool enumerable = true;
    std::vector<FaceDescription> faces;
};

// Holds the lists' lock. The first one reads the installed fonts:
// TYPORAN_FONT_DIRS (colon-separated folders, searched with their
// subfolders, in that order; /usr/share/fonts when it is not set).
class FontListsLock {
public:
    FontListsLock();

    // Every face of every installed font file: the folders in order, their
    // files by path, a file's faces by index.
    const std::vector<std::shared_ptr<const FaceDescription>>& Installed() const;
    // The private font files by absolute path.
    std::map<std::string, PrivateFontFile>& PrivateFiles() const;
    // Adds or removes a private file: the matches of names change.
    void PrivateFilesChanged() const;

private:
    std::unique_lock<std::mutex> lock_;
};

}  // namespace typoran::platform
