/*
 * Shows a list of announcements and the text of the selected one. Opening the screen subscribes to
 * the data holder and asks for fresh data; the answer fills the rows and asks for the first, and a
 * click on a row selects another. entryUIs and annoucementEntryDatas run in parallel, so one index
 * serves both.
 */
#include "menus/boards/announcements.h"

#include "platform/data/describe.h"
#include "platform/ui/controls.h"
#include "platform/ui/text.h"

namespace tovake::MainMenu {

void AnnoucementEntryUI::Describe(Type<AnnoucementEntryUI>& type) {
  type.Extends<Component>().FIELD(titleText).FIELD(bgImage).FIELD(defaultBgSprite).FIELD(selectedBgSprite);
}
REGISTER_TYPE(AnnoucementEntryUI);

void AnnoucementEntryUI::Display(const std::string& title) { titleText->text = title; }
void AnnoucementEntryUI::OnSelected() { bgImage->sprite = selectedBgSprite; }
void AnnoucementEntryUI::OnDeselected() { bgImage->sprite = defaultBgSprite; }

void AnnoucementsUIController::Describe(Type<AnnoucementsUIController>& type) {
  type.Extends<MenuUIController>().FIELD(entryObjFiller).FIELD(contentText).FIELD(dataHolderSO);
}
REGISTER_TYPE(AnnoucementsUIController);

void AnnoucementsUIController::OnCreate() {
  MenuUIController::OnCreate();
  entryObjFiller->SpawnedEvent.Subscribe(this, &AnnoucementsUIController::OnEntryObjSpawned);
}

void AnnoucementsUIController::OnEnable() {
  // Subscribed first, so that data delivered during RefreshData itself is not missed.
  dataHolderSO->holder.DataReceivedEvent.Subscribe(this, &AnnoucementsUIController::OnDataReceived);
  dataHolderSO->holder.RefreshData();
}

void AnnoucementsUIController::OnDisable() {
  dataHolderSO->holder.DataReceivedEvent.Unsubscribe(this);
  contentText->text.clear();
  entryObjFiller->HideAllElements();
  // If 0 were kept, ShowContent(0) after reopening would take that row for already selected and
  // leave the cleared text empty.
  currentSelectedIndex = -1;
}

void AnnoucementsUIController::OnEntryObjSpawned(int childIndex, GameObject& obj) {
  Ref(obj.GetComponent<Button>())->onClick.Subscribe(this, [this, childIndex] { ShowContent(childIndex); });
  // Rows must be spawned in order of childIndex, as the click uses it as the position in this
  // list.
  entryUIs.push_back(obj.GetComponent<AnnoucementEntryUI>());
}

void AnnoucementsUIController::OnDataReceived(const AnnoucementsData& data) {
  annoucementEntryDatas = data.entries;
  // Comes before the loop because rows spawned by it join entryUIs through OnEntryObjSpawned, and
  // at() throws if one is lacking.
  entryObjFiller->TryFillOrHideUnusedElements(static_cast<int>(data.entries.size()));
  for (size_t i = 0; i < data.entries.size(); ++i) entryUIs.at(i)->Display(data.entries[i].title);
  ShowContent(0);
}

void AnnoucementsUIController::ShowContent(int index) {
  // With no announcements, index 0 fails the size test, so an empty list selects nothing.
  if (index == currentSelectedIndex || index < 0 || index >= std::ssize(annoucementEntryDatas)) return;
  if (currentSelectedIndex >= 0) entryUIs[currentSelectedIndex]->OnDeselected();
  currentSelectedIndex = index;
  contentText->text = annoucementEntryDatas[index].content;
  entryUIs[index]->OnSelected();
}

}  // namespace tovake::MainMenu
