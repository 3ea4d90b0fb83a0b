/*
 * Builds the window's font afresh on each call, in regular weight.
 */
#include "Canvas.h"

namespace swaylab {

TFont WindowFont() { return {"MS Sans Serif", 11, false, clWindowText}; }

}  // namespace swaylab
