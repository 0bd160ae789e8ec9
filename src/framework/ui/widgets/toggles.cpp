/*
 * Connects toggles to pages, views and graphics. The pager builds one toggle per page and listens
 * to each. A toggle switched on leads through OnPageToggleValueChanged to GoToPage, which stores
 * the new index and raises PageChangedEvent. GoToPage also works from code and then switches the
 * matching toggle on itself. The Describe functions expose the fields and methods to data.
 */
#include "framework/ui/widgets/toggles.h"

#include "platform/data/describe.h"

namespace tovake {

void PageToggle::Describe(Type<PageToggle>& type) {
  type.Extends<Toggle>().OPTIONAL(pageText).OPTIONAL(highlightPageText);
}
REGISTER_TYPE(PageToggle);

void PageToggle::SetPageIndex(int index) {
  pageIndex = index;
  for (Text* label : {pageText, highlightPageText}) {
    if (label) label->text = std::to_string(index + 1);
  }
}

void PagingPanelController::Describe(Type<PagingPanelController>& type) {
  type.Extends<ViewController>().FIELD(pageTotal).FIELD(pageTogglePrefab).FIELD(pageToggleGroup);
  type.METHOD(GoToPage).METHOD(GoToNextPage).METHOD(GoToPreviousPage);
  // The lambda selects the overload that takes a page count, as the class also has the inherited
  // Initialize under the same name.
  type.Method("Initialize", [](PagingPanelController& self, int total) { self.Initialize(total); });
}
REGISTER_TYPE(PagingPanelController);

void PagingPanelController::Initialize(int total) {
  pageTotal = total;
  // Starting on page 0 raises no PageChangedEvent, so listeners must show the first page
  // themselves.
  previousPageIndex = currentPageIndex = 0;
  GeneratePageToggles();
}

void PagingPanelController::GeneratePageToggles() {
  // The list is emptied before the old toggles are dismantled, so a GoToPage call in the meantime
  // finds no toggle and does nothing.
  for (PageToggle* old : std::exchange(pageToggles, {})) {
    old->SetGroup(nullptr);
    old->GetTransform().SetParent(nullptr);
    Destroy(old->GetGameObject());
  }
  for (int i = 0; i < pageTotal; ++i) {
    PageToggle& toggle = Instantiate(*pageTogglePrefab, &pageToggleGroup->GetTransform());
    pageToggles.push_back(toggle);
    toggle.SetPageIndex(i);
    toggle.SetGroup(pageToggleGroup);
    // Set before subscribing, so that a new toggle's initial state does not call the handler.
    toggle.SetIsOn(i == currentPageIndex);
    toggle.onValueChanged.Subscribe(this, [this, &toggle] { OnPageToggleValueChanged(toggle); });
  }
}

void PagingPanelController::GoToPage(int pageIndex) {
  // There is no wrapping: "previous" on page 0 asks for -1, and "next" on the last of 5 pages asks
  // for 5; both are ignored.
  const bool exists = pageIndex >= 0 && pageIndex < pageTotal && pageIndex < std::ssize(pageToggles);
  if (!exists || pageIndex == currentPageIndex) return;
  // The index must change before SetIsOn: if that calls the handler, the nested GoToPage sees the
  // current page and returns, so the event is raised once.
  previousPageIndex = std::exchange(currentPageIndex, pageIndex);
  pageToggles[pageIndex]->SetIsOn(true);
  PageChangedEvent.Raise(currentPageIndex);
}

void PagingPanelController::OnPageToggleValueChanged(PageToggle& sender) {
  // A toggle going off is ignored; the one that goes on names the new page.
  if (sender.IsOn()) GoToPage(sender.GetPageIndex());
}

void ViewControllerToggle::Describe(Type<ViewControllerToggle>& type) {
  type.Extends<Component>().FIELD(toggle).FIELD(viewController).FIELD(invokeToggleValueChangedEventOnStart);
}
REGISTER_TYPE(ViewControllerToggle);

void ViewControllerToggle::OnStart() {
  toggle->onValueChanged.Subscribe(this, &ViewControllerToggle::OnToggleValueChanged);
  // The subscription reports only later changes, so the starting state is applied by hand.
  if (invokeToggleValueChangedEventOnStart) OnToggleValueChanged(toggle->IsOn());
}

void ViewControllerToggle::OnToggleValueChanged(bool isOn) {
  isOn ? viewController->Show() : viewController->CloseImmediately();
}

// Not registered as a type, because the class is abstract; its subclasses are, and they extend
// this description.
void ToggleDecorator::Describe(Type<ToggleDecorator>& type) {
  type.Extends<Component>().FIELD(toggle).METHOD(OnToggleValueChanged);
}

void ToggleChangeColor::Describe(Type<ToggleChangeColor>& type) {
  type.Extends<ToggleDecorator>().FIELD(targetGraphic).FIELD(colorOn).FIELD(colorOff);
}
REGISTER_TYPE(ToggleChangeColor);

void ToggleChangeSprite::Describe(Type<ToggleChangeSprite>& type) {
  type.Extends<ToggleDecorator>().FIELD(targetGraphic).OPTIONAL(spriteOn).OPTIONAL(spriteOff);
}
REGISTER_TYPE(ToggleChangeSprite);

void ToggleChangeText::Describe(Type<ToggleChangeText>& type) {
  type.Extends<ToggleDecorator>().FIELD(targetText).FIELD(textOn).FIELD(textOff);
}
REGISTER_TYPE(ToggleChangeText);

}  // namespace tovake
