/*
 * Tests the processor as seen by a host and by the audio thread: its fixed answers to host
 * queries, its sixteen output buses and which layouts they accept, polyphony, how notes map to
 * parts, smoothing before the first prepare, bounded output across sample rates and block sizes,
 * splitting of oversized blocks, per-voice parameter snapshots and seeded repeatability. Most
 * tests build a fresh processor and set parameters through the test helpers. They then prepare it,
 * render blocks with the helper Renderer, and inspect either the processor's public state or the
 * returned buffer.
 */
#include "TestHelpers.h"

#include "voice/TorvanelSynthVoice.h"

using namespace testing_helpers;

TEST (Processor, FixedAnswersToTheHost)
{
    TorvanelAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Torvanel");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // One program standing for whichever kit is loaded: named, and with a fixed name, since
    // hosts read the program list once.
    EXPECT_EQ (processor.getProgramName (0), "Current Kit");
    // Loading a factory kit changes the kit but must leave the single program's name unchanged.
    processor.loadFactoryKit (0);
    EXPECT_EQ (processor.getProgramName (0), "Current Kit");
    // Eight voices share one sound by default, and there are twelve part sound names, one per note
    // name.
    EXPECT_EQ (processor.synth.getNumVoices(), 8);
    EXPECT_EQ (processor.synth.getNumSounds(), 1);
    EXPECT_EQ (processor.partSoundNames.size(), 12);
}

TEST (Processor, BusesAndLayoutRules)
{
    TorvanelAudioProcessor processor;
    // Sixteen output buses and no input bus.
    ASSERT_EQ (processor.getBusCount (false), 16);
    EXPECT_EQ (processor.getBusCount (true), 0);
    // Bus 0 carries part C under the name MAIN, and buses 1 to 11 carry the other note names. The
    // last four are named "--" and are off by default, so the default layout enables twelve buses.
    const char* names[] = { "MAIN", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B", "--", "--", "--", "--" };
    for (int bus = 0; bus < 16; ++bus)
    {
        EXPECT_EQ (processor.getBus (false, bus)->getName(), names[bus]);
        EXPECT_EQ (processor.getBus (false, bus)->isEnabledByDefault(), bus < 12);
    }
    // Twelve enabled stereo buses give 12 × 2 = 24 channels.
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 24);
    EXPECT_TRUE (processor.checkBusesLayoutSupported (processor.getBusesLayout()));

    // Three layouts must be rejected: a mono main bus, any input bus, and no bus at all.
    juce::AudioProcessor::BusesLayout monoMain;
    monoMain.outputBuses.add (juce::AudioChannelSet::mono());
    EXPECT_FALSE (processor.checkBusesLayoutSupported (monoMain));

    juce::AudioProcessor::BusesLayout withInput;
    withInput.inputBuses.add (juce::AudioChannelSet::stereo());
    withInput.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_FALSE (processor.checkBusesLayoutSupported (withInput));

    juce::AudioProcessor::BusesLayout none;
    EXPECT_FALSE (processor.checkBusesLayoutSupported (none));

    // All sixteen buses stereo is accepted. One mono bus makes the layout fail, and so does a
    // disabled main bus.
    auto allOn = processor.getBusesLayout();
    for (auto& bus : allOn.outputBuses)
        bus = juce::AudioChannelSet::stereo();
    EXPECT_TRUE (processor.checkBusesLayoutSupported (allOn));
    allOn.outputBuses.getReference (4) = juce::AudioChannelSet::mono();
    EXPECT_FALSE (processor.checkBusesLayoutSupported (allOn));
    allOn.outputBuses.getReference (0) = juce::AudioChannelSet::disabled();
    EXPECT_FALSE (processor.checkBusesLayoutSupported (allOn));

    // The bus count is fixed, except that output buses may be removed.
    EXPECT_FALSE (processor.canAddBus (true));
    EXPECT_FALSE (processor.canAddBus (false));
    EXPECT_FALSE (processor.canRemoveBus (true));
    EXPECT_TRUE (processor.canRemoveBus (false));
}

TEST (Processor, PolyphonyFollowsTheSettingAtTheNextBlock)
{
    TorvanelAudioProcessor processor;
    processor.prepareToPlay (48000, 256);
    Renderer renderer (processor);
    // Pairs of polyphony choice and expected voice count. Repeating choice 2 checks that setting
    // the same value keeps 16 voices; the count then drops to 1, rises to 8 and drops again.
    const std::pair<int, int> steps[] = { { 2, 16 }, { 2, 16 }, { 0, 1 }, { 1, 8 }, { 0, 1 } };
    for (auto [choice, voices] : steps)
    {
        setParameter (processor, "polyphony", (float) choice);
        // The voice count is checked after one rendered block, so the rebuild must happen during
        // that block.
        renderer.render (256, 1, noteOn (60));
        EXPECT_EQ (processor.synth.getNumVoices(), voices) << choice;
    }
}

TEST (Processor, NotesPlayThePartOfTheirNoteName)
{
    // The part is the note modulo 12: 60, 72 and 36 give part 0, 38 gives 2, 49 gives 1 and 127
    // gives 7.
    const std::pair<int, int> cases[] = { { 60, 0 }, { 72, 0 }, { 36, 0 }, { 38, 2 }, { 49, 1 }, { 127, 7 } };
    for (auto [note, part] : cases)
    {
        TorvanelAudioProcessor processor;
        processor.prepareToPlay (48000, 512);
        // After two 512-sample blocks, only the note's own part may show a positive level.
        Renderer (processor).render (512, 2, noteOn (note));
        for (int p = 0; p < 12; ++p)
            EXPECT_EQ (processor.partLevels[(size_t) p] > 0.0f, p == part) << "note " << note << " part " << p;
    }
}

TEST (Processor, BeforeTheFirstPrepareLevelAndPanJump)
{
    TorvanelAudioProcessor processor;
    // These parameters change before prepareToPlay has ever run.
    setParameter (processor, partParam (3, "Level"), 0.0f);
    setParameter (processor, partParam (3, "Pan"), 100.0f);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    // After one block the smoothers already hold 1.0 with no ramp. The output stays silent because
    // no note was sent.
    EXPECT_FLOAT_EQ (processor.partGainSmoothers[3].getCurrentValue(), 1.0f);
    EXPECT_FLOAT_EQ (processor.partPanSmoothers[3].getCurrentValue(), 1.0f);
    EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);
}

TEST (Processor, EveryBlockSizeAndSampleRateGivesBoundedFiniteOutput)
{
    // Each rate gets a fresh processor with every part driven to extremes, and the filter mode
    // cycles through 0 to 3 across the parts.
    const double rates[] = { 22050, 44100, 48000, 88200, 96000, 192000 };
    const int sizes[] = { 1, 7, 31, 64, 333, 512, 1024, 4096, 8192 };
    for (double rate : rates)
    {
        TorvanelAudioProcessor processor;
        for (int part = 0; part < 12; ++part)
        {
            setParameter (processor, partParam (part, "FM_Depth"), 100.0f);
            setParameter (processor, partParam (part, "Oscillator_Feedback"), 100.0f);
            setParameter (processor, partParam (part, "Resonance"), 100.0f);
            setParameter (processor, partParam (part, "Drive"), 1.0f);
            setParameter (processor, partParam (part, "Pitch_Env_Depth"), 100.0f);
            setParameter (processor, partParam (part, "Filter_Mode"), (float) (part % 4));
        }
        for (int size : sizes)
        {
            processor.prepareToPlay (rate, size);
            juce::MidiBuffer midi;
            for (int note = 0; note < 128; note += 5)
                midi.addEvent (juce::MidiMessage::noteOn (1 + note % 16, note, 1.0f), (note * 7) % size);
            // The block count is max(1, 4096 / size), giving about 4096 samples per size: 4096
            // one-sample blocks, or a single 8192-sample block.
            const auto out = Renderer (processor).render (size, juce::jmax (1, 4096 / size), midi);
            ASSERT_TRUE (allFinite (out)) << rate << " " << size;
            // With everything at maximum, the peak must still stay below 2.0.
            EXPECT_LT (out.getMagnitude (0, out.getNumSamples()), 2.0f) << rate << " " << size;
        }
    }
}

TEST (Processor, BlocksLongerThanPreparedRenderInPiecesWithTheSameResult)
{
    auto renderLongBlock = [] (int preparedSize)
    {
        TorvanelAudioProcessor processor;
        // Both renders use the same seed, so any difference can only come from splitting a
        // 4096-sample block into 64-sample pieces.
        processor.prepareToPlay (48000, preparedSize);
        processor.seedVoiceGenerators (42);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
        // The second note at sample 1500 falls inside a piece, since 1500 / 64 = 23.4, so the
        // split must place events within pieces correctly.
        midi.addEvent (juce::MidiMessage::noteOn (1, 62, 0.5f), 1500);
        return Renderer (processor).render (4096, 1, midi);
    };
    const auto reference = renderLongBlock (4096);
    const auto pieces = renderLongBlock (64);
    // The reference must not be silent, or the sample-by-sample match would prove nothing.
    ASSERT_GT (reference.getRMSLevel (0, 0, 4096), 0.01f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4096; ++i)
            ASSERT_FLOAT_EQ (pieces.getSample (c, i), reference.getSample (c, i)) << c << " " << i;
}

TEST (Processor, ParameterSnapshotReachesEveryVoice)
{
    TorvanelAudioProcessor processor;
    processor.prepareToPlay (48000, 128);
    setParameter (processor, partParam (5, "Oscillator_Feedback"), 50.0f);
    setParameter (processor, partParam (5, "Drive"), 0.5f);
    setParameter (processor, partParam (5, "Cutoff_Prob"), -0.25f);
    setParameter (processor, partParam (5, "Carrier_Cents"), 50.0f);
    setParameter (processor, partParam (5, "Filter_Mode"), 2.0f);
    // The snapshot reaches the voices during a render, so each voice's copy is read afterwards.
    Renderer (processor).render (128, 1);
    for (int v = 0; v < processor.synth.getNumVoices(); ++v)
    {
        const auto& s = static_cast<TorvanelSynthVoice*> (processor.synth.getVoice (v))->getPartSettings (5);
        // Expected conversions: feedback 50 gives 0.5 × 0.99; drive 0.5 gives 1 + 99 × 0.5 = 50.5;
        // Cutoff_Prob −0.25 gives probability 0.25 with direction 0; and 50 cents gives a fine
        // tune of 0.5.
        EXPECT_NEAR (s.fm.feedbackAmount, 0.5f * 0.99f, 1e-3f);
        EXPECT_NEAR (s.driveGain, 1.0f + 99.0f * 0.5f, 0.05f);
        EXPECT_NEAR (s.filter.cutoffProb.probability, 0.25f, 1e-3f);
        EXPECT_EQ (s.filter.cutoffProb.direction, 0.0f);
        EXPECT_NEAR (s.fm.carrierFineTune, 0.5f, 1e-3f);
        EXPECT_EQ (s.filter.filterMode, 2);
    }
}

TEST (Processor, SeededRendersRepeatExactly)
{
    auto render = []
    {
        TorvanelAudioProcessor processor;
        for (int part = 0; part < 12; ++part)
        {
            // Every part uses its random paths, so identical output depends on the seed alone.
            setParameter (processor, partParam (part, "Cutoff_Prob"), 1.0f);
            setParameter (processor, partParam (part, "Trigger_Probability"), 60.0f);
            setParameter (processor, partParam (part, "Velocity_Random_Amount"), 80.0f);
        }
        processor.prepareToPlay (44100, 256);
        // The seed is set after prepareToPlay.
        processor.seedVoiceGenerators (7);
        juce::MidiBuffer midi;
        for (int i = 0; i < 24; ++i)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + i, 1.0f), i * 10);
        return Renderer (processor).render (256, 20, midi);
    };
    const auto a = render();
    const auto b = render();
    // Channel 0 must match exactly over all twenty blocks.
    for (int i = 0; i < a.getNumSamples(); ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i)) << i;
}
