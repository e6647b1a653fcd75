// The set-up (deployment) areas of the forces, framed on the map picture.
#pragma once

// When any force has deployment areas: frames the union of Red's areas black and the union of
// Blue's grey, 4 pixels wide inside their edges, on the map surface.
void FrameDeploymentAreas();
