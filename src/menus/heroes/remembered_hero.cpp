/*
 * Keeps one hero index for each account in the device's preferences, and copies it back into
 * playerLocalData.
 */
#include "menus/heroes/remembered_hero.h"

#include "backend/account/account_manager.h"
#include "combat/entities/heroes/character_definition.h"
#include "platform/device/preferences.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"

namespace tovake::RememberedHero {
namespace {

// Needs UserBackendId to be set already.
std::string Key() { return "SelectedHero_" + *BackendModule::BackendAccountManager::UserBackendId; }

}  // namespace

void Store(int characterIndex) { App().Get<Preferences>().SetInt(Key(), characterIndex); }

void Restore() {
  const int stored = App().Get<Preferences>().GetInt(Key(), -1);
  // The default of -1 stops here, as does an index beyond the present library.
  if (stored < 0 || stored >= CharacterLibrary::CharacterCount) return;
  NetworkingManager::instance()->playerLocalData->selectedCharacterIndex = stored;
}

}  // namespace tovake::RememberedHero
