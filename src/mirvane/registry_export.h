#pragma once

// The registry editor's export files: read as the editor reads them on import,
// compared as they are once imported, and their values and differences written
// out for a box.
#include "export_comparison.h"
#include "export_reader.h"
