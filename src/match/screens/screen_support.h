// What several of the match's screens ask about.
#pragma once

#include <vector>

#include "platform/scene/game_object.h"

namespace tovake {

class CharacterDefinition;
class Image;
class Sprite;

// None for an index that names no hero.
CharacterDefinition* FindHero(int characterIndex);
// A missing picture leaves the image as it was.
void ShowHeroPicture(Image& image, const CharacterDefinition* hero, Sprite* (CharacterDefinition::*picture)() const);

int LocalTeamId();
// False on a dedicated server, and outside a session.
bool IsPlayerPeer();

// Shows the object at `index`, if there is one, and hides the others.
void ShowOnly(const std::vector<Ref<GameObject>>& objects, int index);
void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active);

}  // namespace tovake
