#pragma once
// The AI profiles' shared table as it was loaded: a test that lets a match AI raise a row
// puts every row back afterwards, so the raise does not reach the next test.
namespace testsupport {

// Every row of AI_Types::characters() back to its loaded values; rows are assigned, not
// replaced, so references held elsewhere stay valid.
void restoreAiProfiles();

}  // namespace testsupport
