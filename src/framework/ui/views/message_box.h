#pragma once

#include <any>
#include <functional>
#include <string>

#include "framework/ui/views/view_controller.h"

namespace tovake {

class Text;

enum class MessageBoxButtons { None, Ok, YesNo, Cancel };
enum class MessageBoxResult { None, Ok, Yes, No, Cancel };

// A view with a title, a text and a set of buttons, that reports the pressed one. A subclass draws the texts.
class MessageBox : public UIViewController {
 public:
  using ResultHandler = std::function<void(MessageBoxResult)>;

  static void Describe(Type<MessageBox>& type);

  using UIViewController::Show;
  void Show(std::string newTitle, std::string newContent, MessageBoxButtons buttons, ResultHandler handler);
  void ChangeContentAndButtons(std::string newContent, MessageBoxButtons buttons, ResultHandler handler);
  void ChangeTitle(std::string newTitle);
  virtual std::string GetContentDisplayText() const = 0;
  // Each button is wired to this, with itself. The close button reports nothing.
  virtual void OnButtonClick(Ref<GameObject> sender);

  Ref<GameObject> buttonOk;
  Ref<GameObject> buttonYes;
  Ref<GameObject> buttonNo;
  Ref<GameObject> buttonCancel;
  Ref<GameObject> buttonClose;
  bool closeViewOnButtonSelected = true;
  std::any contentTag;  // the caller's own

 protected:
  void ActivateView() override;
  void OnEnable() override;
  void OnDisable() override;
  virtual void UpdateContentDisplay() = 0;
  virtual void UpdateTitleDisplay() = 0;
  // For a subclass whose buttons are not wired in data.
  virtual void AttachButtonEventHandler(GameObject& /*button*/) {}
  virtual void DetachButtonEventHandler(GameObject& /*button*/) {}
  void UpdateButtonDisplay();

  std::string title;
  std::string content;

 private:
  MessageBoxResult ResultOf(const Ref<GameObject>& button) const;

  MessageBoxButtons buttonsType = MessageBoxButtons::None;
  ResultHandler resultHandler;
};

class UIMessageBox : public MessageBox {
 public:
  static void Describe(Type<UIMessageBox>& type);

  std::string GetContentDisplayText() const override;
  // Ignored during a change of scene, and for a button that is not the selected object.
  void OnButtonClick(Ref<GameObject> sender) override;

  Ref<Text> textTitle;
  Ref<Text> textMessage;

 private:
  void UpdateContentDisplay() override;
  void UpdateTitleDisplay() override;
};

}  // namespace tovake
