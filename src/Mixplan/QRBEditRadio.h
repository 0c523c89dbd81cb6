#pragma once
// TQRBEdit_RadioButton ("RadioButton"): one radio button that stands for one value of a
// property, named after a comma in the bound name ("Mode,2"); several such editors on one
// property form a choice. TQRBEdit_RadioGroup ("RadioGroup"): a group of radio buttons, one per
// object an item-ID property may reference ("Mode" or "Mode,IDType"), the current one chosen.
#include <cstdint>
#include <string>

#include "Mixplan/QRBEditorBase.h"

class QGroupBox;
class QRadioButton;

namespace Qrbobjedit {

class TQRBClassDocInfo;
class TRadioGroupBox;

class TQRBEdit_RadioButton : public TQRBEditorBase {
 public:
  TQRBEdit_RadioButton(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                       TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_RadioButton() override;

  bool IsPropertyAvailable(const std::wstring& name, Bo_ns::TObjectsList* properties) override;
  void FocusControl() override {}
  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override {}
  void DoUpdateEdLabel() override;
  bool InitFactoryInfo() override;
  void ApplyDefaultSize() override;

  // The button's click: writes the value it stands for.
  void OnClick();

  QRadioButton* GetButton() const { return button_; }
  std::int32_t GetButtonValue() const { return buttonValue_; }
  const std::wstring& GetPropertyPart() const { return propertyPart_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  void FitWidth();

  QRadioButton* button_ = nullptr;
  std::wstring propertyPart_;
  std::int32_t buttonValue_ = 0;
  bool valueRead_ = false;
};

class TQRBEdit_RadioGroup : public TQRBEditorBase {
 public:
  TQRBEdit_RadioGroup(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                      TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_RadioGroup() override;

  bool IsPropertyAvailable(const std::wstring& name, Bo_ns::TObjectsList* properties) override;
  void FocusControl() override {}
  void DoBeginUpdate() override;
  void DoEndUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override {}
  bool InitFactoryInfo() override;
  void DescribeDefParams() override;
  void ReadDefParams(Bo_ns::TObjectsList* assigned) override;
  void ApplyDefaultSize() override;

  // An entry's click: writes the entry's object.
  void OnClick(std::int32_t index);

  QGroupBox* GetGroup() const;
  std::int32_t GetEntryCount() const;
  std::wstring GetEntryText(std::int32_t index) const;
  std::int32_t GetItemIndex() const;
  QRadioButton* GetEntryButton(std::int32_t index) const;
  // The IDs of the definition's schema the last update counted.
  std::int32_t GetCountedIDs() const { return counted_; }
  std::int32_t GetColumns() const { return columns_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  TRadioGroupBox* group_ = nullptr;
  std::wstring propertyPart_;
  std::int32_t columns_ = 1;
  std::int32_t groupWidth_ = 0;
  std::int32_t counted_ = 0;
};

}  // namespace Qrbobjedit
