// The registries that turn an avatar index or a rank score into a sprite.
#pragma once

#include "platform/data/asset.h"

namespace tovake {

class Sprite;

class AvatarLibrary : public Asset {
 public:
  static constexpr const char* ResourcePath = "AvatarLibrary";
  static constexpr const char* AvatarFileFolderPath = "Avatars/";

  static void Describe(Type<AvatarLibrary>& type);
  static AvatarLibrary* instance();

  // An index outside the list gives the first avatar.
  Sprite* GetAvatarSprite(int avatarIndex) const;
  const std::vector<Ref<Sprite>>& GetAllAvatars() const { return avatars; }

  std::vector<std::string> avatarFileNames;
  std::vector<Ref<Sprite>> avatars;  // those same files, loaded with the library

 private:
  void OnLoaded() override;
};

class RankLibrary : public Asset {
 public:
  static constexpr const char* ResourcePath = "RankLibrary";
  static constexpr const char* RankIconFileFolderPath = "RankIcons";

  struct RankDefinition {
    static void Describe(Type<RankDefinition>& type);
    Sprite* GetIcon() const;

    std::string displayName;
    std::string iconFileName;
  };

  static void Describe(Type<RankLibrary>& type);
  static RankLibrary* instance();

  const RankDefinition* GetRankDefinition(int rankIndex) const;
  Sprite* GetRankIcon(int rankIndex) const;
  int GetRankIndex(int rankScore) const;
  Sprite* GetRankIconByRankScore(int rankScore) const { return GetRankIcon(GetRankIndex(rankScore)); }

  std::vector<RankDefinition> rankDefinitions;  // lowest first
  int rankIntervalScore = 1000;
};

}  // namespace tovake
