// Reactions of units to being fired on, hit, firing and spotting, by their SOP.
#pragma once

// Runs the reaction of each unit to the marks the step left on it.
void RunSopReactions();
