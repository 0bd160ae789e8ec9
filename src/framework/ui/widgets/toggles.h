// What toggles can drive: pages, views, and the look of a graphic.
#pragma once

#include "framework/ui/views/view_controller.h"
#include "platform/ui/controls.h"
#include "platform/ui/text.h"

namespace tovake {

class PageToggle : public Toggle {
 public:
  static void Describe(Type<PageToggle>& type);

  int GetPageIndex() const { return pageIndex; }
  // Its labels count from 1.
  void SetPageIndex(int index);

  Ref<Text> pageText;
  Ref<Text> highlightPageText;

 private:
  int pageIndex = 0;
};

// Keeps a page index and a toggle for each page. Showing the page is up to those who listen.
class PagingPanelController : public ViewController {
 public:
  static void Describe(Type<PagingPanelController>& type);

  using ViewController::Initialize;
  void Initialize(int pageTotal);
  // Ignored for the current page, and for one that has no toggle.
  void GoToPage(int pageIndex);
  void GoToNextPage() { GoToPage(currentPageIndex + 1); }
  void GoToPreviousPage() { GoToPage(currentPageIndex - 1); }
  void OnPageToggleValueChanged(PageToggle& sender);

  Event<int> PageChangedEvent;
  int pageTotal = 0;
  Ref<PageToggle> pageTogglePrefab;
  Ref<ToggleGroup> pageToggleGroup;
  int previousPageIndex = 0;
  int currentPageIndex = 0;

 private:
  void GeneratePageToggles();

  std::vector<Ref<PageToggle>> pageToggles;
};

class ViewControllerToggle : public Component {
 public:
  static void Describe(Type<ViewControllerToggle>& type);

  Ref<Toggle> toggle;
  Ref<ViewController> viewController;
  bool invokeToggleValueChangedEventOnStart = true;

 private:
  void OnStart() override;
  void OnToggleValueChanged(bool isOn);
};

// Matches a graphic to a toggle at the first frame, and whenever the toggle's list calls OnToggleValueChanged.
class ToggleDecorator : public Component {
 public:
  static void Describe(Type<ToggleDecorator>& type);
  virtual void OnToggleValueChanged() = 0;

  Ref<Toggle> toggle;

 private:
  void OnStart() override { OnToggleValueChanged(); }
};

class ToggleChangeColor : public ToggleDecorator {
 public:
  static void Describe(Type<ToggleChangeColor>& type);
  void OnToggleValueChanged() override { targetGraphic->color = toggle->IsOn() ? colorOn : colorOff; }

  Ref<Image> targetGraphic;
  Color colorOn = kWhite;
  Color colorOff = kWhite;
};

class ToggleChangeSprite : public ToggleDecorator {
 public:
  static void Describe(Type<ToggleChangeSprite>& type);
  void OnToggleValueChanged() override { targetGraphic->sprite = toggle->IsOn() ? spriteOn : spriteOff; }

  Ref<Image> targetGraphic;
  Ref<Sprite> spriteOn;
  Ref<Sprite> spriteOff;
};

class ToggleChangeText : public ToggleDecorator {
 public:
  static void Describe(Type<ToggleChangeText>& type);
  void OnToggleValueChanged() override { targetText->text = toggle->IsOn() ? textOn : textOff; }

  Ref<Text> targetText;
  std::string textOn;
  std::string textOff;
};

}  // namespace tovake
