// Program changes while an editor is open: the block leaves the kit to the message thread.
#include "ProgramChangeFixture.h"
#include "TestHelpers.h"

using namespace testing_helpers;

// With an editor open, a program change in a block is only recorded. The kit loads later, when
// handlePendingProgramChange runs on the message thread.
TEST_F (ProgramChange, WithEditorTheTimerLoadsTheKit)
{
    TorvanelAudioProcessor processor;
    processor.prepareToPlay (48000, 64);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (processor.getActiveEditor(), nullptr);
    const float cutoffBefore = getParameter (processor, "C_Cutoff");

    // Two changes arrive in one block, and the last one, program 1, is kept. Kits are ordered by
    // their number prefix, so program 1 is "2 Dry", whereas plain text order would put "10 Wide"
    // second.
    runBlock (processor, programChanges ({ { 1, 0 }, { 1, 1 } }));
    EXPECT_TRUE (processor.pendingProgramChange.load());
    EXPECT_EQ (processor.pendingProgramNumber.load(), 1);
    EXPECT_EQ (getParameter (processor, "C_Cutoff"), cutoffBefore);

    EXPECT_TRUE (processor.handlePendingProgramChange());
    EXPECT_FALSE (processor.pendingProgramChange.load());
    EXPECT_NEAR (getParameter (processor, "C_Cutoff"), 200.0f, 0.5f);
    EXPECT_EQ (processor.currentKitName, "2 Dry");
    EXPECT_EQ (processor.parameters.state.getProperty ("Kit_Name").toString(), "2 Dry");
    EXPECT_TRUE (processor.currentKitPath.endsWith ("2 Dry.tvp"));

    // Program 9 names none of the three kits. The call returns false, clears the flag and keeps
    // the current kit.
    runBlock (processor, programChanges ({ { 1, 9 } }));
    EXPECT_FALSE (processor.handlePendingProgramChange());
    EXPECT_FALSE (processor.pendingProgramChange.load());
    EXPECT_EQ (processor.currentKitName, "2 Dry");

    // The processor is told the editor is going before the editor is destroyed.
    processor.editorBeingDeleted (editor.get());
    editor.reset();
}
