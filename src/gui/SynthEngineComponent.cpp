/*
 * Builds and lays out the sound editor for one part. The constructor creates the controls through
 * the make* helpers, which give each one its title, its help tooltip, a parameter attachment
 * through `mapper` and, for knobs and toggles, MIDI-learn registration. `resized` places the
 * controls in five module frames taken from `layout`, and `paint` draws those frames and the
 * connecting lines behind them. `refresh` pulls in state the attachments do not cover: the
 * oscillator controls tuned mode shows, the note names, the filter mode icon, the randomizer
 * amount text and the part's sound name. The randomizer amount lives in
 * processor.randomizerAmounts; it is read when the editor is built and written back when it is
 * destroyed.
 */
#include "gui/SynthEngineComponent.h"

#include "BinaryData.h"
#include "engine/PluginProcessor.h"
#include "gui/PgrnColours.h"
#include "gui/ProbLinearSlider.h"
#include "gui/SoundEditorHelp.h"
#include "gui/UIControlFactory.h"
#include "pgrn/gui/PGColourPalette.h"
#include "pgrn/gui/PGLookAndFeel.h"

namespace torvanel
{
namespace
{
// Index of a module frame in `layout`, in the same order as the titles in paint: 0 is OSC and 4 is
// OUT.
enum Module { oscModule, filterModule, ampEnvModule, pitchEnvModule, outModule };
// Index of a cell within a module. placeOscillator also passes 0 and 1 as plain ints for the two
// top cells.
enum Cell { topLeft, topRight, bottomLeft, bottomRight };

juce::Point<int> centreOf (const juce::Component& c)
{
    // Integer centre in parent coordinates. Odd sizes round down: x 10 with width 31 gives 25.
    return { c.getX() + c.getWidth() / 2, c.getY() + c.getHeight() / 2 };
}

// The line between two control centres with `startCut` and `endCut` taken off its ends.
juce::Line<float> shortenedLine (juce::Point<int> from, juce::Point<int> to, float startCut, float endCut)
{
    const juce::Line<float> line (from.toFloat(), to.toFloat());
    const float length = line.getLength();
    // Example: a 100 px line with cuts of 30 and 30 runs from 30 to 70. On a 40 px line the cuts
    // overlap, so start is 30 and end is max (30, 10) = 30, giving a zero-length line. The ends
    // never swap.
    const float start = juce::jmin (startCut, length);
    const float end = juce::jmax (start, length - juce::jmin (endCut, length));
    return { line.getPointAlongLine (start), line.getPointAlongLine (end) };
}
} // namespace

SynthEngineComponent::SynthEngineComponent (TorvanelAudioProcessor& p, int part, juce::Colour colour,
                                            CCMapperUIManager& manager, PGTransparentLook& transparent)
    : processor (p),
      partIndex (part),
      partColour (colour),
      mapper (p.parameters),
      midiMapManager (manager),
      transparentLook (transparent),
      panelBackground (pgrn::gui::PGColourPalette::darkGrey),
      moduleFrameFill (pgrn::gui::PGColourPalette::darkGrey),
      moduleInnerFill (pgrn::gui::PGColourPalette::darkGrey)
{
    // Every module's colour record, and that of its random row, starts in the part colour.
    for (auto* record : { &osc.colour, &osc.prob.colour, &filter.colour, &filter.prob.colour, &ampEnv.colour,
                          &ampEnv.prob.colour, &modEnv.colour, &modEnv.prob.colour, &out.colour })
        *record = colour;

    // Build order is also child order, and later children lie on top. buildHeader runs last and
    // adds the invisible amount slider after its display, so the slider sits over the display.
    buildOscillator();
    buildFilter();
    buildAmpEnvelope();
    buildModEnvelope();
    buildGlobal();
    buildHeader();

    // The sounds folder is created up front so that the scan just below, and later saves, find it.
    if (! getPartPresetFolder().isDirectory())
        getPartPresetFolder().createDirectory();
    userSoundNames = createUserPresetsNamesArray();

    setOpaque (true);
    setSize (layout.width, layout.height);
}

SynthEngineComponent::~SynthEngineComponent()
{
    // Saves the amount so the next editor for this part restarts from it in buildHeader.
    processor.randomizerAmounts[(size_t) partIndex] = (float) out.amount.getValue();
    // Detaches the shared transparent look, which is owned outside this component, before the
    // slider is destroyed.
    out.amount.setLookAndFeel (nullptr);
}

void SynthEngineComponent::learnable (MIDITarget& target, const juce::String& parameterID)
{
    // The manager links this control to the parameter id, and Alt-click learning then maps that
    // parameter to a controller.
    midiMapManager.registerTarget (target, parameterID);
}

KnobPtr SynthEngineComponent::makeKnob (const juce::String& title, const juce::String& baseName,
                                        const juce::String& suffix, bool bipolar)
{
    auto knob = UIControlFactory::createRegularKnob (partColour);
    knob->setTitle (title);
    // The title is both the accessibility name and the key into the help table, so it must match
    // an entry there. `true` adds the MIDI-learn hint because every knob is registered below.
    knob->setTooltip (SoundEditorHelp::forControl (title, true));
    // Example: makeKnob ("Cutoff", "Cutoff", " Hz", false) attaches this part's Cutoff parameter
    // and shows its values with " Hz".
    const auto id = partParameterId (partIndex, baseName);
    addAndMakeVisible (*knob);
    mapper.attachSliderToParameter (knob.get(), id);
    learnable (*knob, id);
    if (suffix.isNotEmpty())
        knob->setTextValueSuffix (suffix);
    if (bipolar)
        pgrn::gui::PGLookAndFeel::setBipolarProperty (*knob, true);
    return knob;
}

KnobPtr SynthEngineComponent::makeProbSlider (const juce::String& title, const juce::String& baseName)
{
    // A random slider drives the parameter named after the base with "_Prob" added, for example
    // "Cutoff_Prob". It is built as a bipolar knob and then restyled, so it keeps its attachment
    // and MIDI learn.
    auto slider = makeKnob (title, baseName + "_Prob", {}, true);
    initializeProbLinearSlider (*slider, partColour);
    return slider;
}

std::unique_ptr<PgrnButton> SynthEngineComponent::makeToggle (const juce::String& title, const juce::String& baseName,
                                                              const char* svgData, int svgSize)
{
    auto toggle = UIControlFactory::createParameterToggleButton (svgData, svgSize, partColour);
    toggle->setTitle (title);
    toggle->setTooltip (SoundEditorHelp::forControl (title, true));
    const auto id = partParameterId (partIndex, baseName);
    addAndMakeVisible (*toggle);
    mapper.attachButtonToParameter (toggle.get(), id);
    learnable (*toggle, id);
    return toggle;
}

LabelPtr SynthEngineComponent::makeLabel (const juce::String& text)
{
    auto label = UIControlFactory::createRegularLabel (text);
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    label->setFont (juce::Font (12.0f));
    addAndMakeVisible (*label);
    return label;
}

std::unique_ptr<pgrn::gui::IconButtonControl> SynthEngineComponent::makeHeaderButton (const juce::String& title,
                                                                                     const char* svgData, int svgSize)
{
    auto button = UIControlFactory::createIconButton (svgData, svgSize, partColour);
    button->setTitle (title);
    // Header buttons act through buttonClicked rather than a parameter. Their help therefore has
    // no MIDI-learn hint, and they are not registered.
    button->setTooltip (SoundEditorHelp::forControl (title, false));
    addAndMakeVisible (*button);
    button->addListener (this);
    return button;
}

void SynthEngineComponent::buildOscillator()
{
    osc.carrierFreq = makeKnob ("Carrier Frequency", "Carrier_Freq", " Hz", false);
    osc.modulatorFreq = makeKnob ("Modulator Frequency", "Modulator_Freq", " Hz", false);
    osc.fmDepth = makeKnob ("FM Amount", "FM_Depth", " %", false);
    osc.feedback = makeKnob ("Oscillator Feedback", "Oscillator_Feedback", " %", false);

    // Item ids start at 1, since a ComboBox id of 0 means nothing is selected.
    osc.feedbackMode.addItem ("MODE 1", 1);
    osc.feedbackMode.addItem ("MODE 2", 2);
    osc.feedbackMode.setTitle ("Oscillator Feedback Mode");
    osc.feedbackMode.setTooltip (SoundEditorHelp::forControl (osc.feedbackMode.getTitle(), false));
    addAndMakeVisible (osc.feedbackMode);
    mapper.attachMenuToParameter (&osc.feedbackMode, partParameterId (partIndex, "oscillator_feedback_mode"));

    osc.tunedMode = makeToggle ("Oscillator Quantized Mode", "Tuned_Mode", BinaryData::musicnote_svg,
                                BinaryData::musicnote_svgSize);
    // Both note displays are made in one loop. Each tuple holds the member to fill, the parameter
    // base name and the title.
    for (auto [display, baseName, title] : { std::tuple (&osc.carrierNote, "Carrier_Note", "Carrier Note"),
                                             std::tuple (&osc.modulatorNote, "Modulator_Note", "Modulator Note") })
    {
        *display = std::make_unique<NoteValueControl> (processor, partParameterId (partIndex, baseName), partColour);
        (*display)->setTitle (title);
        (*display)->getSlider().setTooltip (SoundEditorHelp::forControl (title, false)); // it takes the mouse
        // Added hidden: refresh shows the note displays only in tuned mode.
        addChildComponent (**display);
    }
    // Fine tune is bipolar, tuning up or down from the note.
    osc.carrierCents = makeKnob ("Carrier Fine Tune", "Carrier_Cents", " cents", true);
    osc.modulatorCents = makeKnob ("Modulator Fine Tune", "Modulator_Cents", " cents", true);

    osc.prob.carrierFreq = makeProbSlider ("Carrier Frequency Random", "Carrier_Freq");
    osc.prob.modulatorFreq = makeProbSlider ("Modulator Frequency Random", "Modulator_Freq");
    osc.prob.fmDepth = makeProbSlider ("FM Amount Random", "FM_Depth");
    osc.prob.feedback = makeProbSlider ("Oscillator Feedback Random", "Oscillator_Feedback");
    osc.prob.carrierNote = makeProbSlider ("Carrier Note Random", "Carrier_Note");
    osc.prob.modulatorNote = makeProbSlider ("Modulator Note Random", "Modulator_Note");

    osc.carrierLabel = makeLabel ("CARRIER");
    osc.modulatorLabel = makeLabel ("MOD");
    osc.fmLabel = makeLabel ("FM");
    osc.feedbackLabel = makeLabel ("FEED");
}

void SynthEngineComponent::buildFilter()
{
    filter.cutoff = makeKnob ("Cutoff", "Cutoff", " Hz", false);
    filter.resonance = makeKnob ("Resonance", "Resonance", " %", false);
    filter.envelopeDepth = makeKnob ("Cutoff Envelope Depth", "Filter_Mod_Depth", " %", true);

    const auto modeId = partParameterId (partIndex, "Filter_Mode");
    filter.filterMode = std::make_unique<pgrn::gui::MultiIconToggleControl> (modeId, processor.parameters);
    filter.filterMode->setTitle ("Filter Mode");
    filter.filterMode->getOverlayButton().setTooltip (SoundEditorHelp::forControl ("Filter Mode", false));
    // The icon order follows the parameter's values. setCurrentIndex below uses the parameter's
    // value as the index, so icon i shows for value i.
    const std::pair<const char*, int> icons[] = { { BinaryData::icon_lpf_svg, BinaryData::icon_lpf_svgSize },
                                                  { BinaryData::icon_hpf_svg, BinaryData::icon_hpf_svgSize },
                                                  { BinaryData::icon_bpf_svg, BinaryData::icon_bpf_svgSize },
                                                  { BinaryData::icon_notch_svg, BinaryData::icon_notch_svgSize } };
    for (const auto& [data, size] : icons)
    {
        auto icon = juce::Drawable::createFromImageData (data, (size_t) size);
        // Tints the white parts of each icon with the part colour.
        icon->replaceColour (juce::Colours::white, partColour);
        filter.filterMode->addIcon (std::move (icon));
    }
    // Shows the mode the parameter already holds; refresh keeps it current afterwards.
    filter.filterMode->setCurrentIndex ((int) processor.parameters.getParameterAsValue (modeId).getValue());
    addAndMakeVisible (*filter.filterMode);

    filter.prob.cutoff = makeProbSlider ("Cutoff Random", "Cutoff");
    filter.prob.resonance = makeProbSlider ("Resonance Random", "Resonance");
    filter.prob.envelopeDepth = makeProbSlider ("Cutoff Envelope Depth Random", "Filter_Mod_Depth");

    filter.cutoffLabel = makeLabel ("CUT");
    filter.resonanceLabel = makeLabel ("RES");
    filter.envelopeDepthLabel = makeLabel ("A < ENV > P");
    filter.modeLabel = makeLabel ("MODE");
}

void SynthEngineComponent::buildAmpEnvelope()
{
    ampEnv.attack = makeKnob ("Amp Envelope Attack", "Amp_Env_Attack", " ms", false);
    ampEnv.release = makeKnob ("Amp Envelope Release", "Amp_Env_Release", " ms", false);
    ampEnv.attackCurve = makeKnob ("Amp Envelope Attack Snap", "Amp_Env_Attack_Curve", {}, false);
    ampEnv.releaseCurve = makeKnob ("Amp Envelope Release Snap", "Amp_Env_Release_Curve", {}, false);

    ampEnv.prob.attack = makeProbSlider ("Amp Envelope Attack Random", "Amp_Env_Attack");
    ampEnv.prob.release = makeProbSlider ("Amp Envelope Release Random", "Amp_Env_Release");
    ampEnv.prob.attackCurve = makeProbSlider ("Amp Envelope Attack Snap Random", "Amp_Env_Attack_Curve");
    ampEnv.prob.releaseCurve = makeProbSlider ("Amp Envelope Release Snap Random", "Amp_Env_Release_Curve");

    ampEnv.attackLabel = makeLabel ("ATT");
    ampEnv.releaseLabel = makeLabel ("REL");
    ampEnv.attackCurveLabel = makeLabel ("ATT SNAP");
    ampEnv.releaseCurveLabel = makeLabel ("REL SNAP");
}

void SynthEngineComponent::buildModEnvelope()
{
    modEnv.release = makeKnob ("Pitch Envelope Release", "Pitch_Env_Release", " ms", false);
    modEnv.loop = makeToggle ("Pitch Envelope Loop", "Pitch_Env_Loop", BinaryData::Loop_svg, BinaryData::Loop_svgSize);
    modEnv.releaseCurve = makeKnob ("Pitch Envelope Release Snap", "Pitch_Env_Release_Curve", {}, false);
    modEnv.depth = makeKnob ("Pitch Envelope Amount", "Pitch_Env_Depth", " %", false);

    modEnv.prob.release = makeProbSlider ("Pitch Envelope Release Random", "Pitch_Env_Release");
    modEnv.prob.releaseCurve = makeProbSlider ("Pitch Envelope Release Snap Random", "Pitch_Env_Release_Curve");
    modEnv.prob.depth = makeProbSlider ("Pitch Envelope Amount Random", "Pitch_Env_Depth");

    modEnv.releaseLabel = makeLabel ("REL");
    modEnv.releaseCurveLabel = makeLabel ("SNAP");
    modEnv.depthLabel = makeLabel ("DEPTH");
}

void SynthEngineComponent::buildGlobal()
{
    out.drive = makeKnob ("Drive", "Drive", {}, false);
    out.triggerProbability = makeKnob ("Trigger Probability", "Trigger_Probability", " %", false);
    out.velocityRandomAmount = makeKnob ("Velocity Random Amount", "Velocity_Random_Amount", " %", false);
    out.velocityTracking = makeToggle ("Velocity", "Velocity_Tracking", BinaryData::Velocity_svg,
                                       BinaryData::Velocity_svgSize);

    out.driveLabel = makeLabel ("DRIVE");
    out.triggerProbabilityLabel = makeLabel ("TRIG PROB");
    out.velocityRandomLabel = makeLabel ("RANDOM");
    out.velocityLabel = makeLabel ("VELOCITY");
}

void SynthEngineComponent::buildHeader()
{
    presets.previous = makeHeaderButton ("Previous Sound Preset", BinaryData::left_icon_svg,
                                         BinaryData::left_icon_svgSize);
    presets.soundName.setTitle ("Sound Preset Menu");
    presets.soundName.setTooltip (SoundEditorHelp::forControl (presets.soundName.getTitle(), false));
    addAndMakeVisible (presets.soundName);
    presets.soundName.addListener (this);
    presets.next = makeHeaderButton ("Next Sound Preset", BinaryData::right_icon_svg, BinaryData::right_icon_svgSize);
    presets.random = makeHeaderButton ("Randomize Sound Preset", BinaryData::random_icon_svg,
                                       BinaryData::random_icon_svgSize);

    out.randomizeSound = makeHeaderButton ("Randomize Sound", BinaryData::random_icon_svg,
                                           BinaryData::random_icon_svgSize);
    // Empty until refresh writes the amount into it. The title is also the key the amount slider's
    // help is looked up by.
    out.amountDisplay = makeLabel ({});
    out.amountDisplay->setTitle ("Randomizer Amount");

    auto& amount = out.amount;
    amount.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    amount.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // Ranges from 0 to 1 in steps of 0.001; refresh shows it as a whole percentage.
    amount.setRange (0.0, 1.0, 0.001);
    amount.setColour (juce::Slider::backgroundColourId, PgrnColours::dark_grey.withAlpha ((juce::uint8) 0));
    amount.setColour (juce::Slider::rotarySliderFillColourId, partColour);
    amount.setWantsKeyboardFocus (false);
    // The invisible slider over the amount display is what the mouse finds there.
    amount.setTooltip (SoundEditorHelp::forControl (out.amountDisplay->getTitle(), false));
    // The transparent look draws nothing and the slider is fully transparent, yet it still takes
    // drags over the display it covers.
    amount.setLookAndFeel (&transparentLook);
    amount.setAlpha (0.0f);
    // Not attached to any parameter. The value comes from the processor's per-part array and goes
    // back there in the destructor.
    amount.setValue (processor.randomizerAmounts[(size_t) partIndex], juce::dontSendNotification);
    addAndMakeVisible (amount);
}

void SynthEngineComponent::buttonClicked (juce::Button* button)
{
    // Passes the amount slider's current value to the processor's randomizer for this part.
    if (button == out.randomizeSound.get())
        processor.randomizer.randomizePartWithinAmount (partIndex, (float) out.amount.getValue());
    else if (button == &presets.soundName)
        pickPresetAction();
    else if (button == presets.previous.get())
        previousPresetAction();
    else if (button == presets.next.get())
        nextPresetAction();
    else if (button == presets.random.get())
        randomPresetAction();
}

void SynthEngineComponent::refresh()
{
    // Tuned mode swaps the Hz knobs and their random sliders for the note displays, their random
    // sliders and the fine-tune knobs. Both random sliders of a pair share bounds, so only one of
    // them shows.
    const bool tuned = osc.tunedMode->getToggleState();
    for (juce::Component* c : { (juce::Component*) osc.carrierFreq.get(), (juce::Component*) osc.modulatorFreq.get(),
                                (juce::Component*) osc.prob.carrierFreq.get(),
                                (juce::Component*) osc.prob.modulatorFreq.get() })
        c->setVisible (! tuned);
    for (juce::Component* c : { (juce::Component*) osc.carrierNote.get(), (juce::Component*) osc.modulatorNote.get(),
                                (juce::Component*) osc.prob.carrierNote.get(),
                                (juce::Component*) osc.prob.modulatorNote.get(),
                                (juce::Component*) osc.carrierCents.get(), (juce::Component*) osc.modulatorCents.get() })
        c->setVisible (tuned);
    if (tuned)
    {
        // Note names are only updated while they can be seen.
        osc.carrierNote->update();
        osc.modulatorNote->update();
    }

    // Picks up mode changes made outside the control, such as by loading a preset.
    filter.filterMode->refreshFromParameter();

    // Example: an amount of 0.257 shows as "26 %".
    const auto amountText = juce::String (juce::roundToInt (out.amount.getValue() * 100.0)) + " %";
    out.amountDisplay->setText (amountText, juce::dontSendNotification);

    const auto& soundName = processor.partSoundNames[partIndex];
    // The text is set only when the name differs from what the button already shows.
    if (presets.soundName.getButtonText() != soundName)
        presets.soundName.setButtonText (soundName);
}

void SynthEngineComponent::paint (juce::Graphics& g)
{
    g.fillAll (panelBackground);
    g.setColour (partColour);
    // A one-pixel line in the part colour along the header's top edge.
    g.fillRect (layout.header.withHeight (1));

    // One title per Module value. titles[module] stays in range only while numModules is at most
    // five.
    const char* titles[] = { "OSC", "FILTER", "AMP ENV", "PITCH ENV", "OUT" };
    for (int module = 0; module < SynthEngineComponentLayout::numModules; ++module)
        paintModuleBackground (g, layout.moduleFrame (module), partColour, titles[module]);

    g.setColour (pgrn::gui::PGColourPalette::mediumGrey);
    const auto connect = [&g] (const juce::Component& from, const juce::Component& to, float startCut, float endCut)
    {
        const auto line = shortenedLine (centreOf (from), centreOf (to), startCut, endCut);
        g.drawLine (line, 1.0f);
    };
    // Connectors between paired controls, cut back at each end so they stop short of the controls
    // themselves.
    connect (*modEnv.release, *modEnv.loop, 30.0f, 30.0f);
    connect (*out.velocityRandomAmount, *out.velocityTracking, 30.0f, 30.0f);
    connect (*out.randomizeSound, *out.amountDisplay, 18.0f, 24.0f);
}

void SynthEngineComponent::paintModuleBackground (juce::Graphics& g, juce::Rectangle<int> frame, juce::Colour colour,
                                                  const juce::String& title) const
{
    // Each inset is capped at half the frame's size, so a small frame is never reduced to a
    // negative size. Example: a frame 3 px wide is reduced horizontally by 1, not 2.
    const auto inset = [&frame] (int by) { return frame.reduced (juce::jmin (by, frame.getWidth() / 2), juce::jmin (by, frame.getHeight() / 2)); };
    // Layers from the outside in: a black border, the frame fill one pixel in, then the inner fill
    // two pixels in.
    g.setColour (juce::Colours::black);
    g.fillRect (frame);
    g.setColour (moduleFrameFill);
    g.fillRect (inset (1));
    g.setColour (moduleInnerFill);
    g.fillRect (inset (2));

    const int x = frame.getX(), y = frame.getY(), innerWidth = juce::jmax (0, frame.getWidth() - 4);
    g.setColour (pgrn::gui::PGColourPalette::darkGrey.darker (0.2f));
    // A title bar 28 px high inside the border. Its last row (y + 29) carries an accent line in
    // the module colour across half its width.
    g.fillRect (x + 2, y + 2, innerWidth, 28);
    g.setColour (colour);
    g.fillRect (x + 2, y + 29, innerWidth / 2, 1);
    g.setColour (juce::Colours::white);
    g.setFont (14.0f);
    g.drawFittedText (title, x + 6, y + 6, innerWidth, 20, juce::Justification::left, 1);
}

void SynthEngineComponent::placeKnobCell (PgrnKnob& knob, juce::Label* label, PgrnKnob* prob, int module, int cell)
{
    const auto area = layout.cell (module, cell);
    // The knob fills its cell's knob area. The label and the random slider are placed relative to
    // the knob, so the knob is placed first.
    knob.setBounds (layout.knobIn (area));
    if (label != nullptr)
        label->setBounds (layout.labelAbove (knob.getBounds()));
    if (prob != nullptr)
        prob->setBounds (layout.probSliderUnder (area, knob.getBounds()));
}

void SynthEngineComponent::placeOscillator()
{
    placeKnobCell (*osc.carrierFreq, osc.carrierLabel.get(), osc.prob.carrierFreq.get(), oscModule, topLeft);
    placeKnobCell (*osc.modulatorFreq, osc.modulatorLabel.get(), osc.prob.modulatorFreq.get(), oscModule, topRight);
    placeKnobCell (*osc.fmDepth, osc.fmLabel.get(), osc.prob.fmDepth.get(), oscModule, bottomLeft);
    placeKnobCell (*osc.feedback, osc.feedbackLabel.get(), osc.prob.feedback.get(), oscModule, bottomRight);
    // The note random sliders take the places of the Hz random sliders; refresh shows only one of
    // each pair.
    osc.prob.carrierNote->setBounds (osc.prob.carrierFreq->getBounds());
    osc.prob.modulatorNote->setBounds (osc.prob.modulatorFreq->getBounds());

    const auto feedbackCentre = osc.feedback->getBounds().getCentre();
    // A 70 x 18 menu centred on the feedback knob's x, with its own centre 48 px below the knob's
    // centre.
    osc.feedbackMode.setBounds (feedbackCentre.x - 35, feedbackCentre.y + 48 - 9, 70, 18);

    const auto content = layout.moduleContent (oscModule);
    // The tuned-mode toggle is centred in the area of the module's top two cell rows.
    osc.tunedMode->setBounds (SynthEngineComponentLayout::centred (
        { content.getX(), content.getY(), content.getWidth(), 2 * layout.cellHeight }, layout.iconButtonSize,
        layout.iconButtonSize));

    const std::pair<NoteValueControl*, PgrnKnob*> notes[] = { { osc.carrierNote.get(), osc.prob.carrierNote.get() },
                                                              { osc.modulatorNote.get(), osc.prob.modulatorNote.get() } };
    // i is 0 and then 1, the topLeft and topRight cells.
    for (int i = 0; i < 2; ++i)
    {
        const auto area = layout.cell (oscModule, i);
        notes[i].first->setBounds (
            SynthEngineComponentLayout::centred (area, layout.noteDisplayWidth, layout.noteDisplayHeight));
        auto* cents = i == 0 ? osc.carrierCents.get() : osc.modulatorCents.get();
        // The fine-tune knob sits 29 px in from the cell's left edge and 8 px under the note
        // random slider, which must already have its bounds from above.
        cents->setBounds (area.getX() + 29, notes[i].second->getBottom() + 8, layout.fineTuneKnobSize,
                          layout.fineTuneKnobSize);
    }
}

void SynthEngineComponent::resized()
{
    placeOscillator();

    placeKnobCell (*filter.cutoff, filter.cutoffLabel.get(), filter.prob.cutoff.get(), filterModule, topLeft);
    placeKnobCell (*filter.resonance, filter.resonanceLabel.get(), filter.prob.resonance.get(), filterModule, topRight);
    placeKnobCell (*filter.envelopeDepth, filter.envelopeDepthLabel.get(), filter.prob.envelopeDepth.get(),
                   filterModule, bottomLeft);
    filter.filterMode->setBounds (layout.iconButtonIn (layout.cell (filterModule, bottomRight)));
    // The mode label goes where it would sit above a knob-sized square centred on the mode
    // control, in line with the knob labels of the other cells.
    filter.modeLabel->setBounds (layout.labelAbove (
        SynthEngineComponentLayout::centred (filter.filterMode->getBounds(), layout.knobSize, layout.knobSize)));

    placeKnobCell (*ampEnv.attack, ampEnv.attackLabel.get(), ampEnv.prob.attack.get(), ampEnvModule, topLeft);
    placeKnobCell (*ampEnv.release, ampEnv.releaseLabel.get(), ampEnv.prob.release.get(), ampEnvModule, topRight);
    placeKnobCell (*ampEnv.attackCurve, ampEnv.attackCurveLabel.get(), ampEnv.prob.attackCurve.get(), ampEnvModule,
                   bottomLeft);
    placeKnobCell (*ampEnv.releaseCurve, ampEnv.releaseCurveLabel.get(), ampEnv.prob.releaseCurve.get(), ampEnvModule,
                   bottomRight);

    placeKnobCell (*modEnv.release, modEnv.releaseLabel.get(), modEnv.prob.release.get(), pitchEnvModule, topLeft);
    modEnv.loop->setBounds (layout.iconButtonIn (layout.cell (pitchEnvModule, topRight)));
    placeKnobCell (*modEnv.releaseCurve, modEnv.releaseCurveLabel.get(), modEnv.prob.releaseCurve.get(),
                   pitchEnvModule, bottomLeft);
    placeKnobCell (*modEnv.depth, modEnv.depthLabel.get(), modEnv.prob.depth.get(), pitchEnvModule, bottomRight);

    // The OUT module has no random sliders.
    placeKnobCell (*out.drive, out.driveLabel.get(), nullptr, outModule, topLeft);
    placeKnobCell (*out.triggerProbability, out.triggerProbabilityLabel.get(), nullptr, outModule, topRight);
    placeKnobCell (*out.velocityRandomAmount, out.velocityRandomLabel.get(), nullptr, outModule, bottomLeft);
    out.velocityTracking->setBounds (layout.iconButtonIn (layout.cell (outModule, bottomRight)));
    // Placed 85 px to the right of the velocity random label, so that label must be placed first.
    out.velocityLabel->setBounds (out.velocityRandomLabel->getBounds().translated (85, 0));

    const auto iconIn = [this] (juce::Rectangle<int> cell)
    {
        return SynthEngineComponentLayout::centred (cell, layout.iconButtonSize, layout.iconButtonSize);
    };
    presets.previous->setBounds (iconIn (layout.previousSoundCell));
    // Full cell width and 24 px high, centred in the cell.
    presets.soundName.setBounds (SynthEngineComponentLayout::centred (layout.soundNameCell,
                                                                      layout.soundNameCell.getWidth(), 24));
    presets.next->setBounds (iconIn (layout.nextSoundCell));
    presets.random->setBounds (iconIn (layout.randomSoundCell));

    const auto display = SynthEngineComponentLayout::centred (layout.amountCell, layout.amountDisplayWidth,
                                                              layout.amountDisplayHeight);
    out.amountDisplay->setBounds (display);
    // The slider gets exactly the display's bounds, so it covers the display and takes its drags.
    out.amount.setBounds (display);
    // The randomize button is centred in the display-sized area just left of the display.
    out.randomizeSound->setBounds (iconIn (display.translated (-display.getWidth(), 0)));
}
} // namespace torvanel
