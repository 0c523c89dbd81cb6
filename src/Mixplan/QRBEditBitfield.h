#pragma once
// TQRBEdit_Bitfield ("CheckBoxMulti"): a whole-number property, or a bit set of item IDs, as a
// grid of check boxes, one per bit. The bound name "Value,IDType" names the value property and
// an item-ID definition whose providers give the boxes, captioned with their names and placed
// at their item numbers.
#include <cstdint>
#include <string>

#include "Mixplan/QRBEditorBase.h"

namespace Basecontrol {
class TQRBBitFieldEdit;
}

namespace Qrbobjedit {

class TQRBClassDocInfo;

class TQRBEdit_Bitfield : public TQRBEditorBase {
 public:
  TQRBEdit_Bitfield(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                    TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_Bitfield() override;

  bool IsPropertyAvailable(const std::wstring& name, Bo_ns::TObjectsList* properties) override;
  void DoBeginUpdate() override;
  void DoEndUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  void DoUpdateEdLabel() override;
  std::wstring GetInfoText() override;
  bool InitFactoryInfo() override;
  void DescribeDefParams() override;
  void ReadDefParams(Bo_ns::TObjectsList* assigned) override;
  void ApplyDefaultSize() override;
  void SetLabelHighlight(bool on) override;

  // The control's bit-change event: the bit's new state is in the control's data bits.
  void OnBitChange(std::int32_t bit);

  Basecontrol::TQRBBitFieldEdit* GetBitField() const { return control_; }
  const std::wstring& GetValueProperty() const { return valueProperty_; }
  const std::wstring& GetIDDefinition() const { return idDefinition_; }
  std::int32_t GetLabelWidth() const { return labelWidth_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  void SplitName();
  void PlaceControl();
  // A numeric value of each selected object with only the bit changed, in one undo step.
  void WriteNumericBit(std::int32_t bit, bool on, const std::wstring& text);

  Basecontrol::TQRBBitFieldEdit* control_ = nullptr;
  std::wstring valueProperty_;
  std::wstring idDefinition_;
  bool columnsGiven_ = false;
  bool innerMarginGiven_ = false;
  std::int32_t labelWidth_ = 150;
  std::int32_t showLabel_ = 0;
};

// The value property and the second part of a bound name split at its first comma.
void SplitBoundName(const std::wstring& name, std::wstring& first, std::wstring& second);

}  // namespace Qrbobjedit
