// Merging nodes: the options that say what a merge carries into its target
// (texts of the merged nodes, texts of their connectors, and whether
// parallel connectors are combined), and the Merge Nodes dialog that asks
// for the two text options before a merge.
#pragma once

#include <cstdint>

namespace engine {

// The three merge options, each 1 at start-up and kept until the program
// ends. The third (merge parallel arrows) is only read and written here,
// for the call interface. Both return the third.
int16_t GetMergeOptions(int16_t* mergeText, int16_t* mergeConnectorText, int16_t* third);
int16_t SetMergeOptions(int16_t mergeText, int16_t mergeConnectorText, int16_t third);

// Dialog 616 "Merge Nodes", started from the stored options with Current
// on and Future off. OK with Future stores the two choices as the options;
// OK with Current gives 1 and the choices; Cancel, or OK without Current,
// gives 0 (no merge).
int16_t MergeNodesDialog(int16_t* mergeText, int16_t* mergeConnectorText);

}  // namespace engine
