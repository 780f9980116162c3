// Compiled as if it were a shell file: the shell sees url and util, never app.
#include "shell/paths.h"
#include "url/url.h"
#include "util/json/json_tree.h"

#include "app/setup/run_app.h"
