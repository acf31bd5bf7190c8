#pragma once

namespace pgrn::dsp
{
// Clears the upper halves of the 256-bit vector registers (vzeroupper) on processors that
// have them, and does nothing elsewhere. Code compiled for the 128-bit instruction set runs
// several times slower while another component has left those halves dirty, which hosts
// running other plug-ins on the same thread routinely do: call this on entry to hot code.
void clearUpperVectorState() noexcept;
} // namespace pgrn::dsp
