// The one application object of the Typoran program.

#include "app/GlyphGenApp.h"

CGlyphGenApp theApp;
