// The direct-fire segment of a combat step: spotting, target choice and firing.
#pragma once

// Every unit that can fire in this step spots, chooses a target and fires once.
void RunFireSegment();
