#pragma once

#include <vector>

#include "backend/holders/data_holders.h"
#include "framework/ui/list_binding.h"
#include "menus/shell/menu_ui_controller.h"

namespace tovake {

class Image;
class Sprite;
class Text;

namespace MainMenu {

class AnnoucementEntryUI : public Component {
 public:
  static void Describe(Type<AnnoucementEntryUI>& type);

  void Display(const std::string& title);
  void OnSelected();
  void OnDeselected();

  Ref<Text> titleText;
  Ref<Image> bgImage;
  Ref<Sprite> defaultBgSprite;
  Ref<Sprite> selectedBgSprite;

 private:
  void OnDisable() override { OnDeselected(); }
};

// The news: a list of titles beside the text of the chosen one.
class AnnoucementsUIController : public MenuUIController {
 public:
  static void Describe(Type<AnnoucementsUIController>& type);
  // Ignored for the entry that is shown already, and for one that is not there.
  void ShowContent(int index);

  Ref<ListElementFiller> entryObjFiller;
  Ref<Text> contentText;
  Ref<AnnoucementsDataSO> dataHolderSO;

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnEntryObjSpawned(int childIndex, GameObject& obj);
  void OnDataReceived(const AnnoucementsData& data);

  std::vector<Ref<AnnoucementEntryUI>> entryUIs;
  std::vector<AnnoucementEntryData> annoucementEntryDatas;
  int currentSelectedIndex = -1;
};

}  // namespace MainMenu
}  // namespace tovake
