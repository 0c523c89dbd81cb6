#pragma once
// TQRBEdit_CheckBox ("CheckBox"): one property of the selected object as a check box, checked
// while the property holds the definition's on value. A click writes the on or the off value
// through the controller, or runs the definition's action instead.
#include <cstdint>
#include <string>

#include "Mixplan/QRBEditorBase.h"

class QCheckBox;

namespace Qrbobjedit {

class TQRBClassDocInfo;

class TQRBEdit_CheckBox : public TQRBEditorBase {
 public:
  TQRBEdit_CheckBox(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                    TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_CheckBox() override;

  void FocusControl() override;
  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override {}
  void DoUpdateEdLabel() override;
  std::wstring GetInfoText() override;
  bool InitFactoryInfo() override;
  void DescribeDefParams() override;
  void ReadDefParams(Bo_ns::TObjectsList* assigned) override;
  void ApplyDefaultSize() override;
  void SetLabelHighlight(bool on) override;

  // The click handler of the box.
  void OnCheck();

  QCheckBox* GetCheckBox() const { return checkBox_; }
  bool HasAction() const { return actionGiven_; }
  std::int32_t GetActionID() const { return actionID_; }
  std::int32_t GetValueOn() const { return valueOn_; }
  std::int32_t GetValueOff() const { return valueOff_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  void AdjustWidth();

  QCheckBox* checkBox_ = nullptr;
  bool actionGiven_ = false;
  std::int32_t actionID_ = 0;
  double screenFactor_ = 1.0;
  std::int32_t valueOn_ = 1;
  std::int32_t valueOff_ = 0;
};

}  // namespace Qrbobjedit
