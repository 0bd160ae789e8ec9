/*
 * Indexes and scores are turned into sprites from two lists kept in assets. Avatar sprites are
 * loaded together with their library, while a rank icon is loaded by name when it is asked for. An
 * index outside a list falls back to its first entry with a logged error, and null comes back when
 * the list is empty.
 */
#include "backend/holders/icon_libraries.h"

#include <algorithm>

#include "platform/data/describe.h"
#include "platform/graphics/images/sprite.h"
#include "platform/scene/log.h"

namespace tovake {

void AvatarLibrary::Describe(Type<AvatarLibrary>& type) { type.Extends<Asset>().FIELD(avatarFileNames); }
REGISTER_TYPE(AvatarLibrary);

AvatarLibrary* AvatarLibrary::instance() { return &Resources::LoadRequired<AvatarLibrary>(ResourcePath); }

// Sprites are added in the order of the file names, so an avatar index means the same entry in
// both lists. A missing picture stops the loading, so no entry is null.
void AvatarLibrary::OnLoaded() {
  for (const std::string& fileName : avatarFileNames) {
    avatars.emplace_back(Resources::Load<Sprite>(AvatarFileFolderPath + fileName));
    if (!avatars.back()) throw DataError("there is no avatar picture " + fileName);
  }
}

Sprite* AvatarLibrary::GetAvatarSprite(int avatarIndex) const {
  if (avatars.empty()) {
    LogError("GetAvatarSprite - Avatar path list is empty.");
    return nullptr;
  }
  // With five avatars, indexes 0 to 4 are valid; -1 and 5 both give avatar 0.
  if (avatarIndex < 0 || avatarIndex >= std::ssize(avatars)) {
    LogError("GetAvatarSprite - Invalid avatar index: {}", avatarIndex);
    avatarIndex = 0;
  }
  return avatars[avatarIndex];
}

void RankLibrary::RankDefinition::Describe(Type<RankDefinition>& type) { type.FIELD(displayName).FIELD(iconFileName); }

Sprite* RankLibrary::RankDefinition::GetIcon() const {
  // The inner parentheses build a std::string first, since two plain C strings cannot be joined
  // with a plus.
  return Resources::Load<Sprite>(RankIconFileFolderPath + ("/" + iconFileName));
}

void RankLibrary::Describe(Type<RankLibrary>& type) {
  type.Extends<Asset>().FIELD(rankDefinitions).FIELD(rankIntervalScore);
}
REGISTER_TYPE(RankLibrary);

RankLibrary* RankLibrary::instance() { return &Resources::LoadRequired<RankLibrary>(ResourcePath); }

const RankLibrary::RankDefinition* RankLibrary::GetRankDefinition(int rankIndex) const {
  if (rankDefinitions.empty()) {
    LogError("GetRankDefinition - Rank definition list is empty.");
    return nullptr;
  }
  if (rankIndex < 0 || rankIndex >= std::ssize(rankDefinitions)) {
    LogError("GetRankDefinition - Invalid rank index: {}", rankIndex);
    rankIndex = 0;
  }
  // The pointer refers into the list itself, so it holds only as long as rankDefinitions is not
  // changed.
  return &rankDefinitions[rankIndex];
}

Sprite* RankLibrary::GetRankIcon(int rankIndex) const {
  const RankDefinition* definition = GetRankDefinition(rankIndex);
  return definition ? definition->GetIcon() : nullptr;
}

int RankLibrary::GetRankIndex(int rankScore) const {
  // Guards the next line against a division by zero, and against an upper bound of -1, which
  // std::clamp does not allow.
  if (rankIntervalScore <= 0 || rankDefinitions.empty()) return 0;
  // With an interval of 1000 and three definitions, a score of 1999 gives rank 1, while 7200 gives
  // 7 and is held at the last rank, 2. Negative scores end at rank 0.
  return std::clamp(rankScore / rankIntervalScore, 0, static_cast<int>(rankDefinitions.size()) - 1);
}

}  // namespace tovake
