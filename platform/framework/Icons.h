#pragma once
// Icons of the program's resources, as images.

#include <QImage>

#include "platform/framework/WinUser.h"

struct IconImage {
    QImage image;  // ARGB, the icon's own size
};

namespace typoran::platform::framework {

// A null image for a null icon.
QImage ImageOfIcon(HICON icon);

}  // namespace typoran::platform::framework
