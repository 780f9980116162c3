// Compiled as if it were a url file: the URL parser stands on nothing of ours.
#include "url/url.h"

#include "util/json/json_tree.h"
