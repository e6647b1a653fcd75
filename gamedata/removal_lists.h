// The works a force removed, sent with play-by-mail orders.
#pragma once

// Deletes the minefields and entrenchments named in the force's removal list.
void ApplyRemovalList(int force);
// Frees the force's removal list and empties its head.
void FreeRemovalList(int force);
