// Reviewing scenario files from the start screen: their mission notes, and Run It.
#pragma once

namespace pf {
class PeModule;
}
struct PortRecord;
struct ReviewedScenario;

// The review loop: the file dialog, then the notes window, until Cancel or Run It. The record is
// filled only after Run It.
void ReviewScenarios(PortRecord* setupWindow, ReviewedScenario* reviewed);
// 0 Cancel (or a close box, a network message, no notes), 1 Review Another, 2 Run It, for the
// module's notes.
int ScenarioReviewWindow(const pf::PeModule* module);
