/*
 * Assembles the resource module from its five parts once, on first call.
 */
#include "resources/ResourceData.h"

const ResourceModule& ProgramResources() {
    using namespace typoran::resources;
    static const ResourceModule module{Dialogs(), DialogInit(), Strings(), Icons(), Versions()};
    return module;
}
