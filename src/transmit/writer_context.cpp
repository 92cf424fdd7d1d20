#include "transmit/writer_context.h"
