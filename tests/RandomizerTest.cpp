/*
 * Tests the processor's parameter randomizer: the identifiers in its lists, that a full-range draw
 * moves exactly one list's parameters and follows each parameter's skew, the bounds of an
 * amount-limited draw, host gestures around changes, and seeding. Most tests snapshot every
 * parameter value with allValues before and after a draw and compare the two.
 */
#include "TestHelpers.h"

using namespace testing_helpers;

namespace
{
// Counts gestures and value changes the host would see.
struct HostListener : juce::AudioProcessorListener
{
    // Each value change and each gesture begin is counted; other notifications are ignored.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    int changes = 0, gestures = 0;
};
} // namespace

TEST (Randomizer, ListsHoldTheSpecifiedIdentifiers)
{
    TorvanelAudioProcessor processor;
    // Lists 0 to 11 hold twenty identifiers for one part each, with list 0 for part C. List 12
    // holds twelve identifiers across parts.
    EXPECT_EQ (processor.randomizer.getList (0).size(), 20);
    EXPECT_EQ (processor.randomizer.getList (0)[0], "C_Carrier_Freq");
    EXPECT_EQ (processor.randomizer.getList (0)[8], "C_oscillator_feedback_mode");
    EXPECT_EQ (processor.randomizer.getList (11)[19], "B_Pitch_Env_Depth");
    EXPECT_EQ (processor.randomizer.getList (12).size(), 12);
    EXPECT_EQ (processor.randomizer.getList (12)[1], "C_Sharp_Trigger_Probability");
}

TEST (Randomizer, FullRangeChangesExactlyTheListedParameters)
{
    // A switch keeps its value on half of the draws, so a single draw cannot show that every
    // listed parameter moves: over twenty draws each one must have moved at least once, and
    // no other parameter ever.
    const int draws = 20;
    for (int list : { 4, 12 })
    {
        TorvanelAudioProcessor processor;
        const auto start = allValues (processor);
        const auto& ids = processor.randomizer.getList (list);
        // moved accumulates per parameter index across all draws.
        std::vector<bool> moved (start.size(), false);
        for (int draw = 0; draw < draws; ++draw)
        {
            const auto before = allValues (processor);
            processor.randomizer.randomizeParameters (list);
            const auto after = allValues (processor);
            for (size_t i = 0; i < before.size(); ++i)
                moved[i] = moved[i] || after[i] != before[i];
        }
        for (size_t i = 0; i < start.size(); ++i)
        {
            // Index i of allValues follows the processor's parameter order, so the parameter's ID
            // can be checked against the list.
            auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[(int) i]);
            EXPECT_EQ (moved[i], ids.contains (parameter->getParameterID())) << parameter->getParameterID();
        }
    }
}

TEST (Randomizer, FullRangeFollowsTheSkew)
{
    TorvanelAudioProcessor processor;
    int lowCarrier = 0, lowCutoff = 0;
    const int runs = 2000;
    for (int i = 0; i < runs; ++i)
    {
        processor.randomizer.randomizeParameters (0);
        lowCarrier += getParameter (processor, "C_Carrier_Freq") < 316.0f ? 1 : 0;
        lowCutoff += getParameter (processor, "C_Cutoff") < 1163.0f ? 1 : 0;
    }
    // Over 2000 draws, the fraction below each threshold must be 0.5 ± 0.05. This shows that draws
    // follow the parameter's skewed mapping rather than spreading evenly over its plain values.
    EXPECT_NEAR (lowCarrier / (double) runs, 0.5, 0.05);
    EXPECT_NEAR (lowCutoff / (double) runs, 0.5, 0.05);
}

TEST (Randomizer, AmountLimitedSteps)
{
    TorvanelAudioProcessor processor;
    float lowest = 1e9f, highest = 0.0f;
    for (int i = 0; i < 500; ++i)
    {
        // Resetting to 1000 before each draw makes every draw a single step from the same starting
        // value.
        setParameter (processor, "C_Cutoff", 1000.0f);
        processor.randomizer.randomizePartWithinAmount (0, 0.5f);
        const float cutoff = getParameter (processor, "C_Cutoff");
        lowest = std::min (lowest, cutoff);
        highest = std::max (highest, cutoff);
    }
    // With amount 0.5, a cutoff starting at 1000 must stay between about 519 and 9501, and over
    // 500 draws it must come close to both ends.
    EXPECT_GE (lowest, 519.0f);
    EXPECT_LT (lowest, 600.0f);
    EXPECT_LE (highest, 9501.0f);
    EXPECT_GT (highest, 8500.0f);

    setParameter (processor, "C_Cutoff", 1000.0f);
    const auto before = allValues (processor);
    // An amount of 0 must leave every parameter within 1e-5 of its value.
    processor.randomizer.randomizePartWithinAmount (0, 0.0f);
    const auto after = allValues (processor);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR (after[i], before[i], 1e-5f);
}

TEST (Randomizer, GesturesUnlessTheHostIsAbletonLive)
{
    TorvanelAudioProcessor processor;
    EXPECT_FALSE (processor.randomizer.hostIsAbletonLive);
    HostListener host;
    processor.addListener (&host);
    processor.randomizer.randomizeParameters (12);
    // One gesture per listed parameter gives twelve.
    EXPECT_EQ (host.gestures, 12);

    // A second randomizer works on the same parameters with the Live flag set, and is given list
    // 12 by copying the processor's list.
    torvanel::ParametersRandomizer live (processor.parameters, true);
    live.getList (12) = processor.randomizer.getList (12);
    host.gestures = 0;
    live.randomizeParameters (12);
    EXPECT_EQ (host.gestures, 0);
    // changes is never reset, so it counts both draws; values still reach the host, only without
    // gestures.
    EXPECT_GT (host.changes, 12);
    processor.removeListener (&host);
}

TEST (Randomizer, SeedsGiveRepeatableSequences)
{
    TorvanelAudioProcessor a, b;
    a.randomizer.setSeed (77);
    b.randomizer.setSeed (77);
    a.randomizer.randomizeParameters (3);
    b.randomizer.randomizeParameters (3);
    EXPECT_EQ (allValues (a), allValues (b));
    // Reseeding moves a away from seed 77, so its next draw differs from b's.
    a.randomizer.reseed();
    a.randomizer.randomizeParameters (3);
    b.randomizer.randomizeParameters (3);
    EXPECT_NE (allValues (a), allValues (b));
}
