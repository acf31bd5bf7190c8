// What the editor tells a user who rests the mouse on it: the tooltips of every control,
// the note name of each part's pad and the strips' sound names.
#include "GuiTestHelpers.h"
#include "TestHelpers.h"
#include "ServerPointer.h"
#include "editor/PluginEditor.h"
#include "gui/SoundEditorHelp.h"
#include "gui/SynthEngineComponent.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace gui_testing;
using torvanel::SoundNameLabel;

namespace
{
using HoverFixture = EditorFixture;

// Whether the tooltip window is up and draws exactly `text`, as the editor's look draws it.
bool showsTip (juce::TooltipWindow& window, const juce::String& text)
{
    if (! window.isVisible() || window.getWidth() <= 0 || window.getHeight() <= 0)
        return false;
    juce::Image expected (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
    {
        juce::Graphics g (expected);
        window.getLookAndFeel().drawTooltip (g, text, window.getWidth(), window.getHeight());
    }
    const auto shown = paintToImage (window);
    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
            if (shown.getPixelAt (x, y) != expected.getPixelAt (x, y))
                return false;
    return true;
}

// The buttons, sliders and boxes of a page: every control a mouse can rest on, shown or not.
void collectControls (juce::Component& parent, std::vector<juce::Component*>& controls)
{
    for (auto* child : parent.getChildren())
    {
        if (dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::Slider*> (child) != nullptr
            || dynamic_cast<juce::ComboBox*> (child) != nullptr)
            controls.push_back (child);
        else
            collectControls (*child, controls);
    }
}

juce::Component* buttonWithText (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == text)
            return button;
    return nullptr;
}

bool visibleWithin (juce::Component& c, juce::Component& ancestor)
{
    for (auto* at = &c; at != &ancestor; at = at->getParentComponent())
        if (at == nullptr || ! at->isVisible())
            return false;
    return true;
}

int occurrences (const juce::String& text, const juce::String& part)
{
    int count = 0;
    for (int at = text.indexOf (part); at >= 0; at = text.indexOf (at + 1, part))
        ++count;
    return count;
}

juce::String tooltipOf (juce::Component& c)
{
    auto* client = dynamic_cast<juce::TooltipClient*> (&c);
    return client != nullptr ? client->getTooltip() : juce::String();
}
} // namespace

// The window on the (virtual) screen and the X server's pointer moved over it by another
// client: the tooltip comes up after the delay, as it does for a user, and follows the
// pointer to other controls.
TEST_F (HoverFixture, RestingTheMouseOnAControlShowsItsTooltip)
{
    processor.partSoundNames.set (2, "SYNTH_PseudoSequence");
    main().timerCallback();
    editor->setTopLeftPosition (40, 30);
    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->toFront (true);
    runMessages (300);

    auto& strip = main().strip (2);
    const auto inStripName = strip.nameLabel->getBounds().getCentre() - strip.focus.getPosition();
    struct Case
    {
        juce::Component* control;
        juce::Point<int> at;
        juce::String tip;
    };
    const Case cases[] = {
        { buttonWithText (main(), "TRIG"), {}, "Randomize All Trigger Probabilities" },
        { strip.level.get(), {}, "Sound Amplitude" },
        { &strip.focus, inStripName, "SYNTH_PseudoSequence" },
        { &strip.focus, { 60, 60 }, "Focus Sound" },
        { page (0).filterControls().prob.cutoff.get(), {},
          torvanel::SoundEditorHelp::forControl ("Cutoff Random", true) },
    };
    auto& window = editor->getTooltipWindow();
    EXPECT_FALSE (window.isVisible());
    ServerPointer pointer;
    ASSERT_TRUE (pointer.isOpen());
    for (const auto& c : cases)
    {
        ASSERT_NE (c.control, nullptr);
        const auto local = c.at == juce::Point<int>() ? c.control->getLocalBounds().getCentre() : c.at;
        const auto target = c.control->localPointToGlobal (local);
        pointer.moveTo (target.x, target.y);
        for (int waited = 0; waited < 5000 && ! showsTip (window, c.tip); waited += 50)
        {
            pointer.nudge ((unsigned long) (juce::pointer_sized_uint) editor->getWindowHandle());
            runMessages (50);
        }
        EXPECT_TRUE (showsTip (window, c.tip)) << c.tip;
        EXPECT_EQ (window.getParentComponent(), editor.get());
    }
    // The longest help wraps into balanced lines no wider than the look allows.
    EXPECT_LE (window.getWidth(), 420);
    EXPECT_GE (window.getHeight(), 40);
}

// About fifty controls, each with help of its own: what it does, for a probability slider
// what each side of the centre does, and how to learn a controller where Alt-click does that.
// The help sits on what the mouse finds there (the invisible slider over a note display or
// over the randomizer amount, the filter mode's hit area, the feedback mode's text).
TEST_F (HoverFixture, EverySoundEditorControlExplainsItself)
{
    auto& p = page (0);
    std::vector<juce::Component*> controls;
    collectControls (p, controls);
    EXPECT_EQ (controls.size(), 48u);

    std::set<juce::String> texts;
    for (auto* control : controls)
    {
        const auto tip = tooltipOf (*control);
        EXPECT_TRUE (tip.isNotEmpty()) << control->getTitle() << " " << control->getComponentID();
        texts.insert (tip);
        auto* target = dynamic_cast<torvanel::MIDITarget*> (control);
        const bool learns = target != nullptr && target->parameterID.isNotEmpty();
        EXPECT_EQ (occurrences (tip, torvanel::SoundEditorHelp::midiLearnHint), learns ? 1 : 0) << tip;
        if (control->getComponentID().endsWith ("_Prob"))
            EXPECT_TRUE (tip.contains ("Right of the centre") && tip.contains ("left of the centre")) << tip;
    }
    EXPECT_EQ (texts.size(), controls.size()) << "two controls share one help";

    // What the mouse finds over each control carries the same help, in tuned mode and not.
    for (const float tuned : { 0.0f, 1.0f })
    {
        testing_helpers::setParameter (processor, testing_helpers::partParam (0, "Tuned_Mode"), tuned);
        p.refresh();
        for (auto* control : controls)
        {
            if (! visibleWithin (*control, p))
                continue;
            const auto centre = p.getLocalPoint (control, control->getLocalBounds().getCentre());
            auto* underMouse = p.getComponentAt (centre);
            ASSERT_NE (underMouse, nullptr);
            EXPECT_EQ (tooltipOf (*underMouse), tooltipOf (*control)) << control->getTitle();
        }
    }
}

// Each strip shows its part's note name in the pad's empty corner, clear of every control.
TEST_F (HoverFixture, PadsShowTheNoteThatPlaysThem)
{
    const char* notes[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    for (int i = 0; i < 12; ++i)
    {
        auto& s = main().strip (i);
        EXPECT_EQ (s.noteName->getText(), notes[i]);
        EXPECT_TRUE (s.noteName->isVisible());
        const auto stripArea = s.focus.getBounds();
        EXPECT_TRUE (stripArea.reduced (2).contains (s.noteName->getBounds())) << notes[i];
        juce::Component* others[] = { s.level.get(), s.pan.get(), s.solo.get(), s.mute.get(),
                                      s.previousSound.get(), s.nextSound.get(), s.randomSound.get(),
                                      s.nameLabel.get() };
        for (auto* other : others)
            EXPECT_FALSE (other->getBounds().intersects (s.noteName->getBounds())) << notes[i];
        const auto font = s.noteName->getFont();
        EXPECT_LE (font.getStringWidthFloat (notes[i]), (float) s.noteName->getWidth()) << notes[i];
        // Under the pad, so a click there still selects the part.
        EXPECT_EQ (main().getComponentAt (s.noteName->getBounds().getCentre()), &s.focus);
    }
    // The "AMP" caption's text stays clear of the note name.
    auto& first = main().strip (1);
    const auto captionFont = first.ampCaption->getFont();
    const float captionLeft = (float) first.ampCaption->getBounds().getCentreX() - captionFont.getStringWidthFloat ("AMP") / 2;
    EXPECT_LT ((float) first.noteName->getX() + first.noteName->getFont().getStringWidthFloat ("C#"), captionLeft);
}

// Over every factory sound name: a name that fits is shown whole; one that does not keeps
// its family while small type can, then loses the family, then its middle, and never shows
// like another sound of its family. The whole name is the label's text, and the pad's hover
// help over it.
TEST_F (HoverFixture, StripNamesKeepWhatTellsSoundsApart)
{
    auto& label = *main().strip (0).nameLabel;
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (4, 472, 69, 16)) << "the label itself stays put";
    const auto font = label.getFont();
    const float width = (float) label.getBorderSize().subtractedFrom (label.getLocalBounds()).getWidth();
    const auto widthOf = [&] (const SoundNameLabel::Fitted& f) { return font.withHeight (f.fontHeight).getStringWidthFloat (f.text); };

    std::map<juce::String, std::map<juce::String, juce::String>> shownByFamily;
    int whole = 0, small = 0, withoutFamily = 0, cut = 0;
    for (const auto& name : processor.soundLibrary.getNames())
    {
        const auto fitted = SoundNameLabel::fit (name, font, width);
        EXPECT_LE (widthOf (fitted), width) << name;
        EXPECT_GE (fitted.fontHeight, SoundNameLabel::minimumFontHeight) << name;
        if (font.getStringWidthFloat (name) <= width)
            EXPECT_EQ (fitted.text, name);
        if (fitted.text == name)
            ++(fitted.fontHeight == font.getHeight() ? whole : small);
        else if (fitted.text == SoundNameLabel::withoutFamily (name))
            ++withoutFamily;
        else
            ++cut;
        const auto family = name.upToFirstOccurrenceOf ("_", false, false);
        const auto [previous, isNew] = shownByFamily[family].emplace (fitted.text, name);
        EXPECT_TRUE (isNew) << name << " shows as " << fitted.text << " like " << previous->second;
    }
    EXPECT_EQ (whole + small + withoutFamily + cut, processor.soundLibrary.size());
    std::cout << "whole " << whole << ", smaller " << small << ", without family " << withoutFamily << ", cut " << cut
              << " of " << processor.soundLibrary.size() << " names in " << width << " pixels\n";

    label.setText ("SYNTH_PseudoSequence", juce::dontSendNotification);
    EXPECT_EQ (label.getText(), "SYNTH_PseudoSequence");
    EXPECT_NE (label.fitted().text, label.getText());
    EXPECT_EQ (SoundNameLabel::withoutFamily ("SYNTH_PseudoSequence"), "PseudoSequence");
    EXPECT_EQ (SoundNameLabel::withoutFamily ("My_Snare"), "My_Snare") << "a user's name has no family";
    EXPECT_EQ (SoundNameLabel::withoutFamily ("KICK_"), "KICK_");
}
