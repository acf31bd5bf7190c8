/*
 * Out-of-line destructor for the look whose drawing overrides, all declared in its header, paint
 * nothing.
 */
#include "gui/PGTransparentLook.h"

namespace torvanel
{
PGTransparentLook::~PGTransparentLook() = default;
} // namespace torvanel
