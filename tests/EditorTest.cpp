// The editor window, its main panel, the mixer strips and the sound editor pages, built as
// a host builds them and compared with their specified geometry and behaviour.
#include "GuiTestHelpers.h"
#include "TestHelpers.h"
#include "editor/PluginEditor.h"
#include "gui/SynthEngineComponent.h"
#include "pgrn/gui/PGColourPalette.h"

#include <gtest/gtest.h>

#include <thread>

using namespace gui_testing;
using testing_helpers::getParameter;
using testing_helpers::partParam;
using testing_helpers::setParameter;
using Rect = juce::Rectangle<int>;

namespace
{
// The first descendant of `parent` that satisfies `matches`.
juce::Component* findComponent (juce::Component& parent, const std::function<bool (juce::Component&)>& matches)
{
    // Searches depth first in child order: each child is tested before its own subtree, and that
    // whole subtree is searched before the next sibling, so a deep match under an earlier child
    // wins over a later direct child. Returns nullptr when nothing matches, including for a
    // component with no children.
    for (auto* child : parent.getChildren())
    {
        if (matches (*child))
            return child;
        if (auto* found = findComponent (*child, matches))
            return found;
    }
    return nullptr;
}

// Matches the component title exactly; the sound editor tests look up their controls by these
// titles.
juce::Component* byTitle (juce::Component& parent, const juce::String& title)
{
    return findComponent (parent, [&] (juce::Component& c) { return c.getTitle() == title; });
}

juce::Component* byText (juce::Component& parent, const juce::String& text)
{
    // Only a Label's text or a TextButton's button text can match; every other component type is
    // skipped, though its children are still searched.
    const auto hasText = [&] (juce::Component& c)
    {
        if (auto* label = dynamic_cast<juce::Label*> (&c))
            return label->getText() == text;
        if (auto* button = dynamic_cast<juce::TextButton*> (&c))
            return button->getButtonText() == text;
        return false;
    };
    // A plain depth-first search could return a page's "RANDOM" label, found inside an earlier
    // child's subtree, before reaching the panel's own "RANDOM" button. Checking direct children
    // first prevents that, and only then does the search fall back to the full tree.
    for (auto* child : parent.getChildren()) // the panel's own controls before its pages'
        if (hasText (*child))
            return child;
    return findComponent (parent, hasText);
}

// A lookup key, also used in failure messages, paired with the bounds expected in the parent's
// coordinates.
struct Expected { const char* name; Rect bounds; };
} // namespace

TEST_F (EditorFixture, MainPanelControlsSitWhereTheLayoutPutsThem)
{
    auto& m = main();
    // These bounds are in the main panel's own 860 by 630 coordinate space, not the window's, so
    // they hold at any window scale.
    const Expected byTextCases[] = {
        { "TRIG", { 12, 513, 60, 20 } },   { "PARAM", { 97, 513, 60, 20 } },   { "SOUND", { 182, 513, 60, 20 } },
        { "COPY", { 272, 513, 60, 20 } },  { "PASTE", { 367, 513, 60, 20 } },  { "MUTE", { 463, 513, 60, 20 } },
        { "SOLO", { 558, 513, 60, 20 } },  { "MAIN", { 631, 513, 60, 20 } },   { "RANDOM", { 97, 542, 60, 13 } },
        { "PART", { 320, 542, 60, 13 } },  { "CLEAR", { 511, 542, 60, 13 } },  { "ROUTING", { 631, 542, 60, 13 } },
        { "POLY", { 701, 542, 60, 13 } },  { "OUT AMP", { 765, 512, 95, 20 } },
    };
    for (const auto& c : byTextCases)
    {
        auto* component = byText (m, c.name);
        // ASSERT ends the test on a missing control, so the bounds check below never dereferences
        // null.
        ASSERT_NE (component, nullptr) << c.name;
        EXPECT_EQ (component->getBounds(), c.bounds) << c.name;
    }

    // Controls reached through the panel's accessors, so these need no text lookup.
    const std::pair<juce::Component*, Rect> direct[] = {
        { &m.getPartTabs(), { 0, 0, 860, 320 } },          { &m.polyphonyMenu(), { 697, 513, 68, 20 } },
        { &m.outputLevelSlider(), { 772, 542, 80, 16 } },  { &m.previousKitButton(), { 273, 587, 24, 24 } },
        { &m.kitNameButton(), { 301, 587, 258, 24 } },     { &m.nextKitButton(), { 563, 587, 24, 24 } },
        { &m.menuButton(), { 599, 587, 24, 24 } },
    };
    for (const auto& [component, bounds] : direct)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();

    // Logos are collected in child order, so the expected vector below also fixes their stacking
    // order; the first one starts at x = -20, partly outside the panel.
    std::vector<Rect> logos;
    for (auto* child : m.getChildren())
        if (dynamic_cast<torvanel::LogoComponent*> (child) != nullptr)
            logos.push_back (child->getBounds());
    EXPECT_EQ (logos, (std::vector<Rect> { { -20, 588, 824, 24 }, { 56, 587, 820, 20 } }));
    EXPECT_EQ (m.getWidth(), 860);
    EXPECT_EQ (m.getHeight(), 630);

    // Icon buttons made before the window took its look are re-tinted by it.
    auto& next = dynamic_cast<pgrn::gui::IconButtonControl&> (m.nextKitButton());
    EXPECT_EQ (next.getOnColour(), pgrn::gui::PGColourPalette::blue);
    // The comparison is by address: the panel must use the editor's own look-and-feel object, not
    // a copy.
    EXPECT_EQ (&m.getLookAndFeel(), &editor->getLookAndFeel());
}

TEST_F (EditorFixture, MixerStripsRepeatOneLayoutEvery71Units)
{
    // Offsets within one strip. The AMP caption sits at y = -6, above the strip's top edge. The
    // focus pad covers the whole 71 by 180 strip.
    const Expected relative[] = { { "level", { 20, 21, 30, 30 } },   { "AMP", { 0, -6, 71, 21 } },
                                  { "pan", { 20, 72, 30, 30 } },     { "PAN", { 0, 45, 71, 21 } },
                                  { "mute", { 8, 106, 18, 18 } },    { "solo", { 44, 106, 18, 18 } },
                                  { "previous", { 4, 134, 14, 14 } }, { "random", { 28, 134, 14, 14 } },
                                  { "next", { 52, 134, 14, 14 } },   { "name", { 0, 152, 69, 16 } },
                                  { "focus", { 0, 0, 71, 180 } } };
    // Strip i is shifted right by 4 + 71 * i and down by 320, below the part tabs. For example,
    // strip 3's level knob lands at (20 + 217, 21 + 320) = (237, 341).
    for (int i = 0; i < 12; ++i)
    {
        auto& s = main().strip (i);
        // This array is paired with the table above by index k, so the two must stay in the same
        // order. focus is a member held by value, hence the address.
        juce::Component* parts[] = { s.level.get(), s.ampCaption.get(), s.pan.get(), s.panCaption.get(),
                                     s.mute.get(), s.solo.get(), s.previousSound.get(), s.randomSound.get(),
                                     s.nextSound.get(), s.nameLabel.get(), &s.focus };
        for (size_t k = 0; k < std::size (relative); ++k)
            EXPECT_EQ (parts[k]->getBounds(), relative[k].bounds.translated (4 + 71 * i, 320))
                << "strip " << i << " " << relative[k].name;
    }
}

TEST_F (EditorFixture, SoundEditorControlsSitWhereTheTableSays)
{
    auto& p = page (0);
    // Some pairs share bounds, such as "Carrier Frequency Random" and "Carrier Note Random" at (9,
    // 149). The tuned-mode test shows that only one control of each such pair is visible at a
    // time.
    const Expected cases[] = {
        { "Carrier Frequency", { 27, 107, 40, 40 } },         { "Modulator Frequency", { 112, 107, 40, 40 } },
        { "FM Amount", { 27, 232, 40, 40 } },                 { "Oscillator Feedback", { 112, 232, 40, 40 } },
        { "Oscillator Feedback Mode", { 97, 291, 70, 18 } },  { "Oscillator Quantized Mode", { 78, 178, 24, 24 } },
        { "Carrier Note", { 22, 117, 50, 20 } },              { "Modulator Note", { 107, 117, 50, 20 } },
        { "Carrier Fine Tune", { 34, 167, 26, 26 } },         { "Modulator Fine Tune", { 119, 167, 26, 26 } },
        { "Carrier Frequency Random", { 9, 149, 77, 10 } },   { "Modulator Frequency Random", { 94, 149, 77, 10 } },
        { "FM Amount Random", { 9, 274, 77, 10 } },           { "Oscillator Feedback Random", { 94, 274, 77, 10 } },
        { "Carrier Note Random", { 9, 149, 77, 10 } },        { "Modulator Note Random", { 94, 149, 77, 10 } },
        { "Cutoff", { 197, 107, 40, 40 } },                   { "Resonance", { 282, 107, 40, 40 } },
        { "Cutoff Envelope Depth", { 197, 232, 40, 40 } },    { "Filter Mode", { 290, 240, 24, 24 } },
        { "Cutoff Random", { 179, 149, 77, 10 } },            { "Resonance Random", { 264, 149, 77, 10 } },
        { "Cutoff Envelope Depth Random", { 179, 274, 77, 10 } },
        { "Amp Envelope Attack", { 367, 107, 40, 40 } },      { "Amp Envelope Release", { 452, 107, 40, 40 } },
        { "Amp Envelope Attack Snap", { 367, 232, 40, 40 } }, { "Amp Envelope Release Snap", { 452, 232, 40, 40 } },
        { "Amp Envelope Attack Random", { 349, 149, 77, 10 } },
        { "Amp Envelope Release Random", { 434, 149, 77, 10 } },
        { "Amp Envelope Attack Snap Random", { 349, 274, 77, 10 } },
        { "Amp Envelope Release Snap Random", { 434, 274, 77, 10 } },
        { "Pitch Envelope Release", { 537, 107, 40, 40 } },   { "Pitch Envelope Loop", { 630, 115, 24, 24 } },
        { "Pitch Envelope Release Snap", { 537, 232, 40, 40 } }, { "Pitch Envelope Amount", { 622, 232, 40, 40 } },
        { "Pitch Envelope Release Random", { 519, 149, 77, 10 } },
        { "Pitch Envelope Release Snap Random", { 519, 274, 77, 10 } },
        { "Pitch Envelope Amount Random", { 604, 274, 77, 10 } },
        { "Drive", { 707, 107, 40, 40 } },                    { "Trigger Probability", { 792, 107, 40, 40 } },
        { "Velocity Random Amount", { 707, 232, 40, 40 } },   { "Velocity", { 800, 240, 24, 24 } },
        { "Previous Sound Preset", { 7, 13, 24, 24 } },       { "Sound Preset Menu", { 39, 13, 200, 24 } },
        { "Next Sound Preset", { 247, 13, 24, 24 } },         { "Randomize Sound Preset", { 279, 13, 24, 24 } },
        { "Randomize Sound", { 765, 13, 24, 24 } },           { "Randomizer Amount", { 802, 14, 50, 22 } },
    };
    for (const auto& c : cases)
    {
        auto* component = byTitle (p, c.name);
        ASSERT_NE (component, nullptr) << c.name;
        EXPECT_EQ (component->getBounds(), c.bounds) << c.name;
    }
    const Expected labels[] = { { "CARRIER", { 9, 81, 77, 22 } },  { "MODE", { 264, 206, 77, 22 } },
                                { "RANDOM", { 689, 206, 77, 22 } }, { "VELOCITY", { 774, 206, 77, 22 } },
                                { "A < ENV > P", { 179, 206, 77, 22 } }, { "TRIG PROB", { 774, 81, 77, 22 } } };
    for (const auto& c : labels)
        EXPECT_EQ (byText (p, c.name)->getBounds(), c.bounds) << c.name;
    // The slider member is checked directly as well, which ties the "Randomizer Amount" title
    // found above to the actual amount control.
    EXPECT_EQ (p.global().amount.getBounds(), Rect (802, 14, 50, 22));
    EXPECT_EQ (p.getBounds().getWidth(), 860);
    EXPECT_TRUE (p.isOpaque());
}

TEST_F (EditorFixture, PadsSelectThePartButItsControlsDoNot)
{
    auto& m = main();
    EXPECT_EQ (m.currentPart, 0) << "a new instance opens on part C";
    auto& strip = m.strip (3);
    const auto knobCentre = strip.level->getBounds().getCentre();
    // getComponentAt returns the knob, not the focus pad underneath it, so a click on a knob never
    // selects the part.
    EXPECT_EQ (m.getComponentAt (knobCentre), strip.level.get()) << "knobs sit above the pad";
    // For strip 3 the pad spans (217, 320, 71, 180), so its centre is x = 252, here moved to y =
    // 480. The name label covers (217, 472, 69, 16), which includes this point, yet the pad is
    // still expected here.
    EXPECT_EQ (m.getComponentAt (strip.focus.getBounds().getCentre().withY (480)), &strip.focus);

    // The click position is in the focus pad's own coordinates.
    click (strip.focus, { 30.0f, 170.0f });
    EXPECT_EQ (m.currentPart, 3);
    EXPECT_EQ (m.getPartTabs().getCurrentTabIndex(), 3);

    // Sampled at y = 400. Strip 3's left edge plus 1 is x = 218, on the selection ring; plus 66 is
    // the pad interior.
    const auto image = paintToImage (m);
    const auto ring = image.getPixelAt (4 + 71 * 3 + 1, 400);
    const auto interior = image.getPixelAt (4 + 71 * 3 + 66, 400);
    const auto unselectedInterior = image.getPixelAt (4 + 71 * 4 + 66, 400);
    // The ring is the part colour at alpha 0x99 (153) composited over dark grey. Only the selected
    // strip's interior is brighter than strip 4's.
    EXPECT_EQ (ring, pgrn::gui::PGColourPalette::darkGrey.overlaidWith (m.partColours[3].withAlpha ((juce::uint8) 0x99)));
    EXPECT_GT (interior.getBrightness(), unselectedInterior.getBrightness());

    // The selection survives closing and reopening the window.
    open();
    EXPECT_EQ (main().currentPart, 3);
    EXPECT_EQ (main().getPartTabs().getCurrentTabIndex(), 3);
}

TEST_F (EditorFixture, MuteAndSoloClearAllTwelveWithOneGestureEach)
{
    // Counts gesture begins and value changes reported by every parameter it listens to.
    GestureCounter counter;

    for (const char* baseName : { "Mute", "Solo" })
    {
        for (int part = 0; part < 12; ++part)
        {
            // Parts 0, 3, 6 and 9 are switched on and the rest off, so the clear must handle both
            // states.
            setParameter (processor, partParam (part, baseName), part % 3 == 0 ? 1.0f : 0.0f);
            processor.parameters.getParameter (partParam (part, baseName))->addListener (&counter);
        }
        // Reset after setParameter so only gestures caused by the button click are counted.
        counter.begins = 0;
        // The button is found by the upper-cased name, "MUTE" or "SOLO", as in the layout test.
        click (*dynamic_cast<juce::Button*> (byText (main(), juce::String (baseName).toUpperCase())), { 5.0f, 5.0f });
        for (int part = 0; part < 12; ++part)
        {
            EXPECT_EQ (getParameter (processor, partParam (part, baseName)), 0.0f) << baseName << " " << part;
            // Each listener is removed before the local counter goes out of scope, so no parameter
            // keeps a pointer to it.
            processor.parameters.getParameter (partParam (part, baseName))->removeListener (&counter);
        }
        // Twelve begins means one gesture for every part, including those that were already off.
        EXPECT_EQ (counter.begins, 12) << baseName;
    }
}

TEST_F (EditorFixture, HostNotificationRuleLeavesGesturesOutWhenAsked)
{
    GestureCounter counter;
    const auto id = partParam (5, "Mute");
    auto* parameter = processor.parameters.getParameter (id);
    parameter->addListener (&counter);
    // A true third argument sets the value with no gesture begin. A false one wraps it in a
    // gesture, yet both calls report a change, hence two changes against one begin.
    torvanel::MainComponent::setParameterWithHostNotification (id, 1.0f, true, processor.parameters);
    EXPECT_EQ (counter.begins, 0);
    torvanel::MainComponent::setParameterWithHostNotification (id, 0.0f, false, processor.parameters);
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.changes, 2);
    parameter->removeListener (&counter);
}

TEST_F (EditorFixture, RoutingButtonFollowsTheProcessorWithinOneTick)
{
    auto& routing = main().routingButton();
    EXPECT_EQ (routing.getButtonText(), "MAIN");
    click (routing, { 5.0f, 5.0f });
    EXPECT_TRUE (processor.multiOutEnabled);
    // The button text is refreshed only by the timer tick, so the click alone leaves it reading
    // MAIN.
    main().timerCallback();
    EXPECT_EQ (routing.getButtonText(), "MULTI");

    // Switched back by a restored state while the window was closed.
    juce::MemoryBlock mainOnly;
    // The state is captured with multi-out off, then multi-out is turned back on, so the reopened
    // window starts from MULTI. Only the restore can bring it back to MAIN.
    processor.multiOutEnabled = false;
    processor.getStateInformation (mainOnly);
    processor.multiOutEnabled = true;
    editor.reset();
    open();
    processor.setStateInformation (mainOnly.getData(), (int) mainOnly.getSize());
    main().timerCallback();
    EXPECT_EQ (main().routingButton().getButtonText(), "MAIN");
}

TEST_F (EditorFixture, TunedModeSwapsFrequencyKnobsForNotesWithinOneTick)
{
    auto& osc = page (2).oscillator();
    // One tick first, so visibility reflects the default, untuned mode.
    main().timerCallback();
    EXPECT_TRUE (osc.carrierFreq->isVisible());
    EXPECT_FALSE (osc.carrierNote->isVisible());

    setParameter (processor, partParam (2, "Carrier_Note"), 61.0f);
    // Both values are written to the processor directly; the page learns of them only on the next
    // tick.
    setParameter (processor, partParam (2, "Tuned_Mode"), 1.0f); // as automation would
    main().timerCallback();
    for (juce::Component* shown : { (juce::Component*) osc.carrierNote.get(), (juce::Component*) osc.modulatorNote.get(),
                                    (juce::Component*) osc.prob.carrierNote.get(),
                                    (juce::Component*) osc.carrierCents.get(), (juce::Component*) osc.modulatorCents.get() })
        EXPECT_TRUE (shown->isVisible()) << shown->getTitle();
    for (juce::Component* hidden : { (juce::Component*) osc.carrierFreq.get(), (juce::Component*) osc.modulatorFreq.get(),
                                     (juce::Component*) osc.prob.carrierFreq.get() })
        EXPECT_FALSE (hidden->isVisible()) << hidden->getTitle();
    // Note 61 is expected to read "C#4", one above 60 shown as C4.
    EXPECT_EQ (osc.carrierNote->getLabel().getText(), "C#4");
}

TEST_F (EditorFixture, WindowSizeIsStoredAndRestoredAtTheFixedAspect)
{
    ASSERT_NE (processor.settings, nullptr);
    EXPECT_EQ (editor->getWidth(), 860);
    editor->setSize (1720, 1260);
    // The panel keeps its 860 by 630 design bounds and is scaled by a transform: a 1720-wide
    // window gives scale 2.
    EXPECT_EQ (main().getTransform(), juce::AffineTransform::scale (2.0f));
    editor.reset();
    // The size is written to settings by the time the editor is destroyed.
    EXPECT_EQ (processor.settings->getIntValue ("editor_width"), 1720);

    open();
    EXPECT_EQ (editor->getWidth(), 1720);
    EXPECT_EQ (editor->getHeight(), 1260);
    EXPECT_EQ (main().getBounds(), Rect (0, 0, 860, 630));
    EXPECT_EQ (main().getTransform(), juce::AffineTransform::scale (2.0f));

    editor->setSize (430, 315);
    EXPECT_EQ (main().getTransform(), juce::AffineTransform::scale (0.5f));

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The minimum width of 215 is a quarter of 860, and the aspect stays fixed at 860 by 630.
    EXPECT_EQ (constrainer->getMinimumWidth(), 215);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 860.0 / 630.0);
    auto bounds = Rect (0, 0, 100, 73);
    // A 100 by 73 request is below the minimum width, so the constrainer grows it to 215.
    constrainer->checkBounds (bounds, editor->getBounds(), { 0, 0, 4000, 4000 }, false, false, true, true);
    EXPECT_EQ (bounds.getWidth(), 215);
}

TEST_F (EditorFixture, StoredSizesTheWindowCannotTakeOpenAtTheDesignSize)
{
    struct Case { int width, height, expectedWidth, expectedHeight; };
    // Accepted widths keep their stored height, except 1000 by 200. There the height is derived
    // from the width: 1000 * 630 / 860 ≈ 732.6, rounded to 733. A zero, negative, too-small (214)
    // or very large width falls back to the design size.
    const Case cases[] = { { 1720, 1260, 1720, 1260 }, { 1001, 734, 1001, 734 }, { 1000, 200, 1000, 733 },
                           { 215, 158, 215, 158 },     { 0, 0, 860, 630 },       { -50, 630, 860, 630 },
                           { 214, 157, 860, 630 },     { 100000, 73256, 860, 630 } };
    for (const auto& c : cases)
    {
        editor.reset();
        processor.settings->setValue ("editor_width", c.width);
        processor.settings->setValue ("editor_height", c.height);
        open();
        EXPECT_EQ (editor->getWidth(), c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ (editor->getHeight(), c.expectedHeight) << c.width << " x " << c.height;
    }
}

TEST_F (EditorFixture, LevelLightGlowsWithThePartLevel)
{
    struct Case { float level; int alpha; };
    // Above 1 the alpha is capped at the same 153 used for the selection ring. Negative and NaN
    // levels give no glow.
    const Case cases[] = { { 0.0f, 0 }, { 0.16f, 61 }, { 1.0f, 153 }, { 4.0f, 153 }, { -1.0f, 0 },
                           { std::numeric_limits<float>::quiet_NaN(), 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (torvanel::MainComponent::levelLightAlpha (c.level), c.alpha) << c.level;

    // The level is set directly and painted without a timer tick, so painting reads the
    // processor's levels itself.
    processor.partLevels[5] = 0.16f;
    const auto image = paintToImage (main());
    const auto lit = image.getPixelAt (4 + 71 * 5 + 66, 400);
    const auto expected = pgrn::gui::PGColourPalette::darkGrey.overlaidWith (main().partColours[5].withAlpha ((juce::uint8) 61));
    // Red and green are compared with a tolerance of 1 to absorb rounding in alpha blending.
    EXPECT_NEAR (lit.getRed(), expected.getRed(), 1);
    EXPECT_NEAR (lit.getGreen(), expected.getGreen(), 1);
    // Strip 6 has level 0 and shows plain dark grey.
    EXPECT_EQ (image.getPixelAt (4 + 71 * 6 + 66, 400), pgrn::gui::PGColourPalette::darkGrey);
}

TEST_F (EditorFixture, TimerShowsSoundAndKitNamesAndTheFilterMode)
{
    processor.partSoundNames.set (4, "HAT_Test");
    processor.currentKitName = "My_Kit";
    setParameter (processor, partParam (4, "Filter_Mode"), 2.0f);
    // A single tick copies the sound name to both the strip label and the page button. It also
    // shows the kit name and sets the filter-mode menu from the parameter.
    main().timerCallback();
    EXPECT_EQ (main().strip (4).nameLabel->getText(), "HAT_Test");
    EXPECT_EQ (page (4).presetControls().soundName.getButtonText(), "HAT_Test");
    EXPECT_EQ (main().kitNameButton().getButtonText(), "My_Kit");
    EXPECT_EQ (page (4).filterControls().filterMode->getCurrentIndex(), 2);
}

TEST_F (EditorFixture, RandomizerAmountShowsAsPercentAndSurvivesReopening)
{
    auto& amount = page (1).global().amount;
    amount.setValue (0.0);
    main().timerCallback();
    EXPECT_EQ (page (1).global().amountDisplay->getText(), "0 %");

    // Snapshots every parameter's value in parameter order, so any change anywhere shows up as a
    // difference.
    const auto values = [this]
    {
        std::vector<float> v;
        for (auto* parameter : processor.getParameters())
            v.push_back (parameter->getValue());
        return v;
    };
    const auto before = values();
    click (*page (1).global().randomizeSound, { 12.0f, 12.0f });
    EXPECT_EQ (values(), before) << "an amount of 0 changes nothing";

    amount.setValue (0.37);
    editor.reset();
    // The amount reaches the processor's per-part store by the time the editor is destroyed, which
    // is what lets it survive reopening.
    EXPECT_FLOAT_EQ (processor.randomizerAmounts[1], 0.37f);
    open();
    main().timerCallback();
    EXPECT_EQ (page (1).global().amountDisplay->getText(), "37 %");
}

// A host may open and close the window at any time while audio runs on its own thread.
TEST (EditorLifecycle, OpeningAndClosingWhileAudioRuns)
{
    TorvanelAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    std::atomic<bool> running { true };
    std::atomic<int> soundingBlocks { 0 };
    // Runs blocks until running is cleared and counts each block whose first channel carries any
    // signal.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 256);
        juce::MidiBuffer midi;
        int block = 0;
        while (running)
        {
            midi.clear();
            // The check uses block before it is incremented, while the note uses the new value.
            // With block at 0 the note is 36 + 1 = 37; at 8 it is 36 + 9 = 45.
            if (block++ % 8 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 36 + block % 12, (juce::uint8) 100), 0);
            processor.processBlock (buffer, midi);
            if (buffer.getMagnitude (0, 0, buffer.getNumSamples()) > 0.0f)
                ++soundingBlocks;
        }
    });
    for (int i = 0; i < 10; ++i)
    {
        // createEditorIfNeeded registers the editor as the processor's active editor. The
        // unique_ptr owns it, so reset() both closes it and clears that registration.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        auto& main = dynamic_cast<TorvanelAudioProcessorEditor&> (*editor).getMainComponent();
        main.timerCallback();
        EXPECT_EQ (processor.getActiveEditor(), editor.get());
        EXPECT_FALSE (paintToImage (*editor).isNull());
        // Pumps pending messages while the window is open, so timers and async updates run
        // alongside the audio thread.
        runMessages (5);
        editor.reset();
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
    }
    // Stopping the loop and joining the thread before reading soundingBlocks ensures the count is
    // final and the processor outlives the thread.
    running = false;
    audio.join();
    EXPECT_GT (soundingBlocks.load(), 0) << "the audio thread kept playing while the window came and went";
}
