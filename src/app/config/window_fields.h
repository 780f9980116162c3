#pragma once

#include <vector>

#include "app/config/record_decoder.h"
#include "app/config/velto_config.h"

namespace velto {

// Every field of a window entry, in document order: its key, whether it is
// required, how it is read from the document and how it is written into
// the page-visible config object.
const std::vector<config_decoding::Field<WindowConfig>>& window_fields();

}  // namespace velto
