#pragma once

// The record layouts sit in a room of their own below both the writers and the table
// entry rules; the writers and the file inspector use them under this namespace.
#include "layouts/record_layouts.h"

namespace transmit {
using namespace layouts;
} // namespace transmit
