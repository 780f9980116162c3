// Compiled as if it were a util file: util stands on nothing of ours.
#include "util/json/json_tree.h"

#include "shell/paths.h"
