/*
 * Small helpers shared by the match's screens: finding a hero and its picture, asking about the
 * local team and peer, and switching groups of objects.
 */
#include "match/screens/screen_support.h"

#include "combat/entities/heroes/character_definition.h"
#include "platform/graphics/images/sprite.h"
#include "platform/net/network_runner.h"
#include "platform/ui/image.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"

namespace tovake {

CharacterDefinition* FindHero(int characterIndex) {
  const auto* found = CharacterLibrary::instance()->characterDefinitionLookup.Find(GameCharacterId{characterIndex});
  return found ? found->Get() : nullptr;
}

void ShowHeroPicture(Image& image, const CharacterDefinition* hero, Sprite* (CharacterDefinition::*picture)() const) {
  // The getter runs only with a hero and on a player's peer, so a dedicated server never asks for
  // the sprite here.
  if (Sprite* sprite = hero && IsPlayerPeer() ? (hero->*picture)() : nullptr) image.sprite = sprite;
}

int LocalTeamId() { return NetworkingManager::instance()->localSessionInfoHolder->GetLocalTeamId(); }

bool IsPlayerPeer() {
  const NetworkRunner* runner = NetworkingManager::instance()->Runner();
  return runner && runner->IsPlayer();
}

void ShowOnly(const std::vector<Ref<GameObject>>& objects, int index) {
  // An index outside the list, such as -1, matches nothing, so callers can use one to hide the
  // whole group.
  for (int i = 0; i < std::ssize(objects); ++i) objects[i]->SetActive(i == index);
}

void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (const Ref<GameObject>& object : objects) object->SetActive(active);
}

}  // namespace tovake
