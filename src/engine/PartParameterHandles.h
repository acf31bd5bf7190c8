#pragma once

#include "voice/PartParameterTable.h"

#include <array>
#include <atomic>

// One part's cached value handles, by row of the part parameter table: plain float reads on
// the audio thread, no lock.
struct PartParameterHandles
{
    using Handle = std::atomic<float>*;

    std::array<Handle, torvanel::partTable::rowCount> values {};
    std::array<Handle, torvanel::partTable::rowCount> companions {}; // null where a row has none
};
