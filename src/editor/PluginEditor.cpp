/*
 * Builds the plugin's window around the main panel. The panel is always laid out at the layout's
 * design size and scaled by a transform to the window's width. The window is held to the design
 * aspect ratio and a quarter of the design width at least. Its size is read from the processor's
 * settings on opening and written back on each resize. The look set up here becomes the
 * application default, and the destructor clears that default only while it is still this
 * editor's.
 */
#include "editor/PluginEditor.h"

#include "BinaryData.h"
#include "engine/PluginProcessor.h"
#include "gui/PgrnColours.h"

TorvanelAudioProcessorEditor::TorvanelAudioProcessorEditor (TorvanelAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p), mainComponent (p)
{
    lookAndFeel.setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colours::white);
    lookAndFeel.setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colours::black);
    lookAndFeel.setColour (juce::TabbedButtonBar::tabOutlineColourId, torvanel::PgrnColours::dark_grey);
    lookAndFeel.setColour (juce::TabbedButtonBar::frontOutlineColourId, torvanel::PgrnColours::dark_grey);
    lookAndFeel.setColour (juce::TabbedComponent::outlineColourId, juce::Colours::transparentBlack);

    lookAndFeel.setDefaultSansSerifTypeface (juce::Typeface::createSystemTypefaceFor (
        BinaryData::OrbitronMedium_ttf, (size_t) BinaryData::OrbitronMedium_ttfSize));
    // Components with no look of their own use the default, so this one reaches controls outside
    // this window's tree too.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    setLookAndFeel (&lookAndFeel);

    addAndMakeVisible (mainComponent);
    // The panel was built before the window had its look: let every control see it.
    mainComponent.sendLookAndFeelChange();

    setResizable (true, true);
    if (auto* constrainer = getConstrainer())
    {
        // With the ratio fixed, the height always follows the width, which lets resized() scale by
        // width alone.
        constrainer->setFixedAspectRatio ((double) layout.width / (double) layout.height);
        constrainer->setMinimumWidth (layout.width / 4);
    }

    juce::Point<int> size (layout.width, layout.height);
    // Without a settings file the window opens at the design size.
    if (processor.settings != nullptr)
        size = sizeToRestore (processor.settings->getIntValue (widthKey, layout.width),
                              processor.settings->getIntValue (heightKey, layout.height));
    setSize (size.x, size.y);
}

juce::Point<int> TorvanelAudioProcessorEditor::sizeToRestore (int storedWidth, int storedHeight) const
{
    if (storedWidth < layout.width / 4 || storedWidth > layout.width * 8)
        return { layout.width, layout.height };
    // A height within one unit of the aspect height is kept, so rounding never drifts. With the
    // design size 860 x 630, a stored 1720 x 1261 stays, because the aspect height is 1260. A
    // stored 1720 x 900 becomes 1720 x 1260, and a stored width of 100 (below 215) gives 860 x
    // 630.
    const int heightAtAspect = juce::roundToInt ((double) storedWidth * layout.height / layout.width);
    return { storedWidth, std::abs (storedHeight - heightAtAspect) <= 1 ? storedHeight : heightAtAspect };
}

TorvanelAudioProcessorEditor::~TorvanelAudioProcessorEditor()
{
    // Detaches the look before the lookAndFeel member is destroyed.
    setLookAndFeel (nullptr);
    // Another editor instance may have installed its own default since, so the default is reset
    // only if it is still this one.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void TorvanelAudioProcessorEditor::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }

void TorvanelAudioProcessorEditor::resized()
{
    // At a window width of 1290 the scale is 1.5, so the panel's 860 design units fill the window.
    mainComponent.setBounds (0, 0, layout.width, layout.height);
    const float scale = (float) getWidth() / (float) layout.width;
    mainComponent.setTransform (juce::AffineTransform::scale (scale));

    if (processor.settings != nullptr)
    {
        // Saved on every resize, including the one made by setSize in the constructor.
        processor.settings->setValue (widthKey, getWidth());
        processor.settings->setValue (heightKey, getHeight());
        processor.settings->saveIfNeeded();
    }
}
