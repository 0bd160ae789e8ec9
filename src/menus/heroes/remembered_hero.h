// The hero that the signed-in player last picked on this device. It is kept by account, since not all own the same.
#pragma once

namespace tovake::RememberedHero {

void Store(int characterIndex);
// Makes it the local player's choice; does nothing for a player who has never picked.
void Restore();

}  // namespace tovake::RememberedHero
