/*
 * Turns key presses into edits of a square tile grid, and lists the tiles on offer. FindChildGrid
 * or SpawnBaseMap has to fill gridTiles before Navigate can select anything, and
 * SwitchTileByOption and Rotate act only on that selection. The vector mirrors the order of the
 * children of gridParent, so code that replaces a tile must keep both in step. MapEditorPalette
 * reads the editor each frame and rewrites its label when the group or the current tile has
 * changed.
 */
#include "devtools/gameplay/map_editor.h"

#include "combat/entities/placement.h"
#include "platform/data/describe.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"

namespace tovake {
namespace {

// The position in this list gives the option number, so 0 stands last and picks the tenth option.
constexpr KeyCode kOptionKeys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4, KeyCode::Alpha5,
                                   KeyCode::Alpha6, KeyCode::Alpha7, KeyCode::Alpha8, KeyCode::Alpha9, KeyCode::Alpha0};

}  // namespace

REGISTER_TYPE(SimpleMapEditor);

void SimpleMapEditor::Describe(Type<SimpleMapEditor>& type) {
  type.Extends<Component>()
      .FIELD(tilePrefabListByTypes)
      .FIELD(tileOptionGroup1)
      .FIELD(tileOptionGroup2)
      .FIELD(baseTileType)
      .FIELD(rowCount)
      .FIELD(tileScale)
      .FIELD(selectionIndicator)
      .FIELD(autoFindChildGridOnStart)
      .FIELD(autoApplyOptionWhenNewOptionIsSelected)
      .METHOD(FindChildGrid)
      .METHOD(SpawnBaseMap)
      .METHOD(ClearGrid)
      .METHOD(SwitchOption)
      .METHOD(SwitchOptionGroup);
}

void SimpleMapEditor::OnLoaded() {
  // CreateTile uses the type's value as an index into this list, so a shorter list would be read
  // past its end.
  if (tilePrefabListByTypes.size() != EnumValues<TileType>().size())
    throw DataError("list one template for each TileType");
  // A negative count would slip through the squaring: -3 gives 9 tiles, yet CellAt would accept no
  // coordinate.
  if (rowCount < 0) throw DataError("rowCount cannot be negative");
}

// FindChildGrid reads gridParent, so this has to come before OnStart. The object needs at least
// one child, the one that holds the tiles.
void SimpleMapEditor::OnCreate() {
  gridPlacer = GetComponentInChildren<GridPlacer>();
  gridParent = GetTransform().GetChild(0);
}

void SimpleMapEditor::OnStart() {
  if (autoFindChildGridOnStart) FindChildGrid();
}

// Handles at most one action a frame, and the order of the tests decides which: with right and up
// pressed in the same frame, only the move to the right happens.
void SimpleMapEditor::OnUpdate() {
  const auto pressed = [](auto... keys) { return (App().Get<Input>().GetKeyDown(keys) || ...); };
  if (pressed(KeyCode::RightArrow, KeyCode::D)) return Navigate({1, 0});
  if (pressed(KeyCode::LeftArrow, KeyCode::A)) return Navigate({-1, 0});
  if (pressed(KeyCode::UpArrow, KeyCode::W)) return Navigate({0, 1});
  if (pressed(KeyCode::DownArrow, KeyCode::S)) return Navigate({0, -1});
  if (pressed(KeyCode::Q)) return Rotate(-1);
  if (pressed(KeyCode::E)) return Rotate(1);
  for (int i = 0; i < std::ssize(kOptionKeys); ++i) {
    if (pressed(kOptionKeys[i])) return SwitchOption(i + 1);
  }
  if (pressed(KeyCode::Space)) return SwitchTileByOption();
  if (pressed(KeyCode::BackQuote, KeyCode::Tab)) SwitchOptionGroup();
}

// The vector gets rowCount squared cells whatever the number of children. With rowCount 3 and 7
// children the last two cells stay null, and children beyond the ninth would be left out.
void SimpleMapEditor::FindChildGrid() {
  gridTiles.assign(rowCount * rowCount, nullptr);
  const int count = std::min(rowCount * rowCount, gridParent->ChildCount());
  for (int i = 0; i < count; ++i) gridTiles[i] = gridParent->GetChild(i).GetGameObject();
}

void SimpleMapEditor::SpawnBaseMap() {
  // Old tiles must leave the parent first, or they would stand among the new ones when the grid is
  // laid out.
  ClearGrid();
  for (int i = 0; i < rowCount * rowCount; ++i) gridTiles.emplace_back(CreateTile(baseTileType, Vec3(tileScale)));
  // The columns and spacing are set before Place, so that the layout matches the row length CellAt
  // counts with.
  gridPlacer->columnSize = rowCount;
  gridPlacer->spacing = tileScale;
  gridPlacer->Place();
}

void SimpleMapEditor::ClearGrid() {
  // Loops over a copy, because Discard takes each tile out of the parent's children during the
  // loop.
  for (Transform* tile : std::vector(gridParent->Children())) Discard(tile->GetGameObject());
  gridTiles.clear();
  // The selection pointed at a tile that is now gone. The next Navigate starts from the corner at
  // (0, 0).
  selectedTile = nullptr;
  selectedCoor = {};
}

// Destruction waits for the end of the frame, and until then the tile would count among its siblings.
void SimpleMapEditor::Discard(GameObject& tile) {
  tile.GetTransform().SetParent(nullptr);
  Destroy(tile);
}

// The new tile becomes a child of gridParent, but gridTiles is left for the caller to update.
GameObject& SimpleMapEditor::CreateTile(TileType type, Vec3 scale) {
  GameObject& tile = Instantiate(*tilePrefabListByTypes[static_cast<size_t>(type)], gridParent.Get());
  tile.GetTransform().SetLocalScale(scale);
  return tile;
}

// With rowCount 4, (1, 2) is index 9. Each axis is tested by itself because (4, 0) would otherwise
// pass as index 4, which is (0, 1). The test against the vector's size covers a grid not yet
// filled. The pointer leads into gridTiles, so it lasts only until that is refilled, and the cell
// it points to may hold null.
Ref<GameObject>* SimpleMapEditor::CellAt(Vec2Int coordinate) {
  const auto isInside = [&](int value) { return value >= 0 && value < rowCount; };
  const int index = coordinate.y * rowCount + coordinate.x;
  return isInside(coordinate.x) && isInside(coordinate.y) && index < std::ssize(gridTiles) ? &gridTiles[index]
                                                                                           : nullptr;
}

// A number beyond the current palette is ignored and leaves the choice as it was.
void SimpleMapEditor::SwitchOption(int optionIndex) {
  if (optionIndex < 1 || optionIndex > std::ssize(firstOptionGroup ? tileOptionGroup1 : tileOptionGroup2)) return;
  currentOptionIndex = optionIndex - 1;
  SetCurrentOption();
}

void SimpleMapEditor::SwitchOptionGroup() {
  firstOptionGroup = !firstOptionGroup;
  SetCurrentOption();
}

// Switching groups keeps the index, so option 5 of one palette becomes option 5 of the other. If
// that palette has only 3 entries, currentOption stays the earlier type.
void SimpleMapEditor::SetCurrentOption() {
  const std::vector<TileType>& palette = firstOptionGroup ? tileOptionGroup1 : tileOptionGroup2;
  if (currentOptionIndex >= std::ssize(palette)) return;
  currentOption = palette[currentOptionIndex];
  if (autoApplyOptionWhenNewOptionIsSelected) SwitchTileByOption();
}

// Position, scale and sibling index carry over to the new tile. They are read from the old one
// before Discard, which would detach it and lose its index. Keeping the index preserves the row
// order that FindChildGrid relies on.
void SimpleMapEditor::SwitchTileByOption() {
  if (!selectedTile) return;
  const Transform& old = selectedTile->GetTransform();
  GameObject& tile = CreateTile(currentOption, old.LocalScale());
  tile.GetTransform().SetPosition(old.Position());
  tile.GetTransform().SetSiblingIndex(old.SiblingIndex());
  Discard(*selectedTile);
  // Both references must move to the new tile, or the cell would still name the destroyed one.
  selectedTile = *CellAt(selectedCoor) = tile;
}

// A step over the edge falls back to the current coordinate. With nothing selected yet, left
// therefore selects (0, 0), while right selects (1, 0). An empty cell leaves the selection where
// it was.
void SimpleMapEditor::Navigate(Vec2Int direction) {
  const Vec2Int coordinate = CellAt(selectedCoor + direction) ? selectedCoor + direction : selectedCoor;
  const Ref<GameObject>* cell = CellAt(coordinate);
  if (!cell || !*cell) return;
  selectedCoor = coordinate;
  selectedTile = *cell;
  selectionIndicator->GetTransform().SetPosition(selectedTile->GetTransform().Position());
}

// Adds 90 degrees about the up axis for each unit of direction, so Q gives -90 and E gives 90.
void SimpleMapEditor::Rotate(int direction) {
  if (!selectedTile) return;
  Transform& tile = selectedTile->GetTransform();
  tile.SetLocalRotation(Euler(EulerAngles(tile.LocalRotation()) + kUp * (90.0f * static_cast<float>(direction))));
}

REGISTER_TYPE(MapEditorPalette);

void MapEditorPalette::Describe(Type<MapEditorPalette>& type) {
  type.Extends<Component>().FIELD(editor).FIELD(label).FIELD(groupNames).FIELD(tileNames);
}

// OnUpdate indexes both lists without a check, groupNames by 0 or 1 and tileNames by the type's
// value.
void MapEditorPalette::OnLoaded() {
  if (groupNames.size() != 2) throw DataError("name both palettes");
  if (tileNames.size() != EnumValues<SimpleMapEditor::TileType>().size()) throw DataError("name each TileType");
}

void MapEditorPalette::OnUpdate() {
  const bool first = editor->IsFirstOptionGroup();
  const std::pair shown{first, editor->CurrentOption()};
  // lastShown starts empty and equals no pair, so the first update writes the label.
  if (shown == lastShown) return;
  lastShown = shown;
  const std::vector<SimpleMapEditor::TileType>& palette = first ? editor->tileOptionGroup1 : editor->tileOptionGroup2;
  std::string text = fmt::format("<color=#FFD23A>{}</color>", groupNames[first ? 0 : 1]);
  // Entries past the tenth have no digit key and are not listed.
  for (size_t i = 0; i < palette.size() && i < 10; ++i) {
    const std::string& name = tileNames[static_cast<size_t>(palette[i])];
    // Entries 1 to 9 keep their number and the tenth becomes 0, as in kOptionKeys.
    const int key = static_cast<int>(i + 1) % 10;
    // The mark goes by type, so a type listed twice is marked twice, and none is marked if the
    // current type is not in this palette.
    text += palette[i] == editor->CurrentOption() ? fmt::format("\n<color=#FFD23A>{}  {}</color>", key, name)
                                                  : fmt::format("\n{}  {}", key, name);
  }
  label->text = text;
}

}  // namespace tovake
