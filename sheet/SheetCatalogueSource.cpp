/*
 * Holds the program-wide catalogue pointer, null until SetDefaultSheetCatalogue stores one.
 */
#include "sheet/SheetCatalogueSource.h"

namespace {
SheetCatalogueSource *g_defaultCatalogue = nullptr;
}

SheetCatalogueSource *DefaultSheetCatalogue() { return g_defaultCatalogue; }

void SetDefaultSheetCatalogue(SheetCatalogueSource *source) { g_defaultCatalogue = source; }
