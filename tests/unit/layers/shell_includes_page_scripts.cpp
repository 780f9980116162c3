// Compiled as if it were a shell file: page scripts belong to the app layer.
#include "shell/paths.h"

#include "page_scripts/page_scripts.h"
