/*
 * Learns and applies a map from MIDI controller numbers to parameters. The message thread edits a
 * value tree with one child per parameter id, holding the controller number. Each edit rebuilds a
 * vector of (controller, parameter) pairs and swaps it into `current`. On the audio thread,
 * processControllers takes the snapshot by swapping null in, so a publication meanwhile cannot
 * free it. Afterwards it puts the snapshot back if the slot is still empty, or else parks it in
 * `retired`, which the next publication or the destructor frees.
 */
#include "engine/CCMapper.h"

#include "pgrn/parameters/ParameterWriter.h"
#include "pgrn/presets/SafeXml.h"
#include "presets/StateReplacement.h"

namespace torvanel
{
namespace
{
// All Notes Off is neither learnt nor applied to parameters.
constexpr int allNotesOffController = 123;
} // namespace

// Returns -1 when no number is stored. The property is an int when set by assignLastController and
// a string after loading from XML.
int CCMapper::controllerOf (const juce::ValueTree& entry)
{
    const auto& cc = entry.getProperty (ccValueProperty);
    if (cc.isVoid())
        return -1;
    return cc.isString() ? pgrn::SafeXml::parseInteger (cc.toString()) : (int) cc;
}

const juce::Identifier CCMapper::ccValueProperty ("cc");

CCMapper::CCMapper (juce::AudioProcessorValueTreeState& s) : store (s), mapTree (midiMapElementType)
{
    publishSnapshot();
}

CCMapper::~CCMapper()
{
    // Frees whichever snapshots remain in either slot.
    delete current.exchange (nullptr);
    delete retired.exchange (nullptr);
}

void CCMapper::publishSnapshot()
{
    auto snapshot = std::make_unique<Snapshot>();
    // Children whose id names no parameter in the store are left out of the snapshot.
    snapshot->reserve ((size_t) mapTree.getNumChildren());
    for (const auto& child : mapTree)
        if (auto* parameter = store.getParameter (child.getType().toString()))
            snapshot->push_back ({ controllerOf (child), parameter });

    // The audio thread may be holding the previous snapshot; if so it hands it back through
    // the retired slot, which is emptied here before every publication.
    delete retired.exchange (nullptr);
    delete current.exchange (snapshot.release());
}

void CCMapper::releaseSnapshot (Snapshot* snapshot) noexcept
{
    Snapshot* expected = nullptr;
    // Succeeds only if nothing was published since the snapshot was taken.
    if (! current.compare_exchange_strong (expected, snapshot))
        retired.store (snapshot); // a newer map arrived meanwhile; the message thread frees this one
}

void CCMapper::loadMapFromXml (const juce::XmlElement& element)
{
    // A root with any other tag leaves the current map unchanged.
    if (! element.getTagName().equalsIgnoreCase (midiMapElementType.toString()))
        return;
    mapTree = juce::ValueTree::fromXml (element);
    publishSnapshot();
}

void CCMapper::assignLastController (const juce::String& parameterId)
{
    // There is one child per parameter id, so relearning overwrites. Several parameters may share
    // one controller.
    auto entry = mapTree.getChildWithName (parameterId);
    if (! entry.isValid())
    {
        entry = juce::ValueTree (parameterId);
        mapTree.appendChild (entry, nullptr);
    }
    // If no controller has arrived yet, -1 is stored, and that entry never matches any controller
    // from 0 to 127.
    entry.setProperty (ccValueProperty, lastReceivedController.load(), nullptr);
    publishSnapshot();
}

void CCMapper::clearMapping (const juce::String& parameterId)
{
    auto entry = mapTree.getChildWithName (parameterId);
    if (! entry.isValid())
        return;
    mapTree.removeChild (entry, nullptr);
    publishSnapshot();
}

int CCMapper::getMappedController (const juce::String& parameterId) const
{
    const auto entry = mapTree.getChildWithName (parameterId);
    return entry.isValid() ? controllerOf (entry) : -1;
}

juce::Result CCMapper::saveMapToFile (const juce::File& file) const
{
    auto xml = createMapXml();
    if (xml == nullptr || ! xml->writeTo (file))
        return juce::Result::fail ("Could not write MIDI map to file.");
    return juce::Result::ok();
}

juce::Result CCMapper::loadMapFromFile (const juce::File& file)
{
    auto xml = pgrn::SafeXml::parse (file);
    if (xml == nullptr)
        return juce::Result::fail ("Invalid MIDI map file.");
    loadMapFromXml (*xml);
    return juce::Result::ok();
}

void CCMapper::processControllers (const juce::MidiBuffer& midi)
{
    // -1 marks a controller not seen in this block. Only its last value counts: CC 7 at 10 and
    // then 90 writes 90 once.
    controllerValues.fill (-1);
    bool anyController = false;

    for (const auto metadata : midi)
    {
        // A status high nibble of 0xB0 is a control change on any channel. Shorter messages are
        // skipped.
        if (metadata.numBytes < 3 || (metadata.data[0] & 0xf0) != 0xb0)
            continue;
        const int controller = metadata.data[1];
        if (controller >= 128 || controller == allNotesOffController)
            continue;
        lastReceivedController.store (controller);
        controllerValues[(size_t) controller] = metadata.data[2] & 0x7f;
        anyController = true;
    }

    // Without any control change, the snapshot is not touched.
    if (! anyController)
        return;

    Snapshot* snapshot = current.exchange (nullptr);
    if (snapshot == nullptr)
        return;

    for (int controller = 0; controller < 128; ++controller)
    {
        const int value = controllerValues[(size_t) controller];
        if (value < 0)
            continue;
        // 0 maps to 0, 127 to 1 and 64 to about 0.504.
        const float normalised = (float) value * (1.0f / 127.0f);
        for (const auto& entry : *snapshot)
            if (entry.controller == controller)
                pgrn::writeNormalisedValue (*entry.parameter, normalised);
    }

    // Hands the snapshot back or retires it. It must not be freed on this thread.
    releaseSnapshot (snapshot);
}
} // namespace torvanel
