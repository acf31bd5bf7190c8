// The state blob the host stores with its project.
#include "engine/PluginProcessor.h"
#include "engine/PluginStateLoader.h"
#include "engine/PluginStateSaver.h"
#include "pgrn/presets/SafeXml.h"
#include "presets/StateReplacement.h"

namespace
{
// The framework's blob: magic "VC2!", a little-endian length, then the XML text. The text
// taken is the shorter of the length and what is there; it goes through the checked parser.
std::unique_ptr<juce::XmlElement> parseStateBlob (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8)
        return nullptr;
    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return nullptr;
    const auto length = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length == 0)
        return nullptr;
    return pgrn::SafeXml::parse (bytes + 8, juce::jmin (length, (size_t) sizeInBytes - 8));
}
} // namespace

void TorvanelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    finishProgramChange(); // a kit the audio thread switched to is saved with its names

    // The kit's name goes into the saved copy, not into the live tree: a host may save from
    // another thread while the store's timer writes into that tree on the message thread.
    torvanel::PluginStateSaver saver (parameters, *this, destData);
    saver.setRootAttribute (torvanel::kitNameKey, currentKitName);
    saver.addElement (torvanel::routingElementName, multiOutEnabled ? "1" : "0");
    for (int part = 0; part < numParts; ++part)
        saver.addElement (torvanel::partSoundNameKey (part), partSoundNames[part]);
    saver.addChild (ccMapper.createMapXml());
    saver.addElement (torvanel::kitNameElementName, currentKitName);
}

void TorvanelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Only bytes that are not the state's XML form at all are refused; the root's name is
    // not checked, as kit files once gave the state other names.
    auto xml = parseStateBlob (data, sizeInBytes);
    if (xml == nullptr)
        return;

    finishProgramChange(); // so that it cannot overwrite what is restored here
    torvanel::PluginStateLoader loader (parameters, std::move (xml));

    if (auto routing = loader.takeChild (torvanel::routingElementName))
        multiOutEnabled = pgrn::SafeXml::parseInteger (routing->getStringAttribute (torvanel::routingElementName)) > 0;

    for (int part = 0; part < numParts; ++part)
    {
        const auto name = loader.retrieveStringElement (torvanel::partSoundNameKey (part), partSoundNames[part]);
        if (part < partSoundNames.size())
            partSoundNames.set (part, name);
        else
            partSoundNames.add (name);
    }

    if (auto map = loader.takeChild (torvanel::midiMapElementType.toString()))
        ccMapper.loadMapFromXml (*map);

    currentKitName = loader.retrieveStringElement (torvanel::kitNameElementName, currentKitName);
}
