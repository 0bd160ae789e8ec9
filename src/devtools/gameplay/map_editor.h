#pragma once

#include <optional>
#include <utility>

#include "platform/data/named_enum.h"
#include "platform/scene/game_object.h"

namespace tovake {

class GridPlacer;
class Text;

// Edits a square grid of tiles from the keyboard. The tiles are the children of its first child, row by row.
class SimpleMapEditor : public Component {
 public:
  NAMED_MEMBER_ENUM(TileType, A_1, A_2, A_3, B_1, B_2, B_3, C_1, C_2, C_3, C_4, C_5, C_6, C_7, C_8, C_9, D_1, D_2, D_3,
                    D_4);

  static void Describe(Type<SimpleMapEditor>& type);

  void FindChildGrid();
  void SpawnBaseMap();
  void ClearGrid();

  // Options count from 1 here, as the keys do.
  void SwitchOption(int optionIndex);
  void SwitchOptionGroup();
  void SwitchTileByOption();
  // x is the column and y the row.
  void Navigate(Vec2Int direction);
  // In quarter turns.
  void Rotate(int direction);

  bool IsFirstOptionGroup() const { return firstOptionGroup; }
  TileType CurrentOption() const { return currentOption; }

  std::vector<Ref<GameObject>> tilePrefabListByTypes;
  std::vector<TileType> tileOptionGroup1;
  std::vector<TileType> tileOptionGroup2;
  TileType baseTileType = TileType::A_1;
  int rowCount = 0;
  float tileScale = 1;
  Ref<GameObject> selectionIndicator;
  bool autoFindChildGridOnStart = true;
  bool autoApplyOptionWhenNewOptionIsSelected = false;

 private:
  void OnLoaded() override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  void SetCurrentOption();
  GameObject& CreateTile(TileType type, Vec3 scale);
  // Null outside the grid.
  Ref<GameObject>* CellAt(Vec2Int coordinate);
  void Discard(GameObject& tile);

  Ref<GridPlacer> gridPlacer;
  Ref<Transform> gridParent;
  std::vector<Ref<GameObject>> gridTiles;
  Vec2Int selectedCoor{};
  Ref<GameObject> selectedTile;
  bool firstOptionGroup = true;
  int currentOptionIndex = 0;
  TileType currentOption = TileType::A_1;
};

// Lists the palette that the digit keys pick from, with the current tile marked.
class MapEditorPalette : public Component {
 public:
  static void Describe(Type<MapEditorPalette>& type);

  Ref<SimpleMapEditor> editor;
  Ref<Text> label;
  std::vector<std::string> groupNames;  // the first palette's, then the second's
  std::vector<std::string> tileNames;   // by TileType

 private:
  void OnLoaded() override;
  void OnUpdate() override;

  std::optional<std::pair<bool, SimpleMapEditor::TileType>> lastShown;  // written only when it changes
};

}  // namespace tovake
