/*
 * Ties input buttons to ability slots and turns two button masks into held, pressed and released
 * bits.
 */
#pragma once

#include <cstdint>

#include "platform/data/named_enum.h"

namespace tovake {

NAMED_ENUM(CharacterAbilityActionType, None, Normal, Skill, Ultimate, SecondarySkill);
// Each is the number of a bit in the input's button mask.
NAMED_ENUM(InputButtonType, NormalAbility, SkillAbility, UltimateAbility, SecondarySkillAbility);
NAMED_ENUM(AbilityActionExecutionResultType, Success, InCooldown, NotEnoughMp, NotEnoughUltimateCharge, NoTarget,
           IsControlled, NotInActionableState, CannotCancelCurrentAbility, OtherFailed);

inline constexpr int kAbilitySlotCount = 4;

constexpr uint32_t ButtonBit(InputButtonType button) { return 1u << static_cast<int>(button); }
// Slots start with None, so a button's number is one below its slot's: SkillAbility, 1, gives
// Skill, 2. Both lists must keep the same order.
constexpr CharacterAbilityActionType SlotOf(InputButtonType button) {
  return static_cast<CharacterAbilityActionType>(static_cast<int>(button) + 1);
}

// One tick's button masks.
struct NetworkInputButtonFullState {
  // From 0b0011 to 0b0110, pressed is 0b0100 and released is 0b0001.
  static NetworkInputButtonFullState Between(uint32_t previous, uint32_t current) {
    return {current, current & ~previous, previous & ~current};
  }

  uint32_t pressing = 0;
  uint32_t pressed = 0;
  uint32_t released = 0;
};

}  // namespace tovake
