#pragma once
// TQRBEdit_Button ("Button"): a push button captioned with the editor's label. A click sends the
// definition's message to the controller's window, or writes the definition's number into the
// bound property when the message is 0.
#include <cstdint>
#include <string>

#include "Mixplan/QRBEditorBase.h"

class QPushButton;

namespace Qrbobjedit {

class TQRBClassDocInfo;

class TQRBEdit_Button : public TQRBEditorBase {
 public:
  TQRBEdit_Button(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                  TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_Button() override;

  void DoBeginUpdate() override;
  void DoUpdate() override {}
  void DoUpdateEmpty() override {}
  bool InitFactoryInfo() override;
  void DescribeDefParams() override;
  void ApplyDefaultSize() override;

  // The click handler of the button.
  void OnClick();

  QPushButton* GetButton() const { return button_; }

  // Messages whose receivers take their parameters as objects; a definition may not send them.
  static bool IsRefusedMessage(std::uint32_t message);

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  QPushButton* button_ = nullptr;
  bool refusalLogged_ = false;
};

}  // namespace Qrbobjedit
