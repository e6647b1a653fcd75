// The fixed events of every combat minute.
#pragma once

// Timed demolition charges whose time has come go off.
void DetonateTimedCharges();
// Engineers work on the obstacles they stand at.
void EngineerWork();
// The force's units fire from a fresh concealed position again.
void ResetConcealedFirePoints(int force);
// Random arrivals of air and artillery support.
void RandomSupportArrivals();
// Casualties are picked up by units standing near them.
void PickUpCasualties();
