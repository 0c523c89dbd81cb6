#pragma once
// TQRBEdit_Pot ("Potentiometer"): a whole-number property on a rotary knob between a minimum
// and a maximum, with units, a text for the minimum and a caption; every turn is written
// through the controller. An item-ID property turns over the IDs its object may use.
#include <cstdint>
#include <memory>
#include <string>

#include "Mixplan/QRBEditorBase.h"

namespace Bo_ns {
class TObjectsList;
}

namespace Qrbpotctrl {
class TQRBPotCtrl;
}

namespace Qrbobjedit {

class TQRBClassDocInfo;

class TQRBEdit_Pot : public TQRBEditorBase {
 public:
  TQRBEdit_Pot(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
               TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_Pot() override;

  void FocusControl() override {}
  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override {}
  std::wstring GetInfoText() override;
  bool InitFactoryInfo() override;
  void DescribeDefParams() override;
  void ReadDefParams(Bo_ns::TObjectsList* assigned) override;
  void ApplyDefaultSize() override;
  void SetLabelHighlight(bool on) override;

  // The knob's value text and its change.
  void OnGetValueStr(std::wstring& text);
  void OnChange();

  Qrbpotctrl::TQRBPotCtrl* GetKnob() const { return knob_; }
  // The item IDs the object may use, ascending; empty unless the property is an item ID.
  Bo_ns::TObjectsList& GetUsableItems() { return *usable_; }
  // The usable ID a knob position writes: the nearest at or below it, the first below the first.
  std::int32_t UsableIDAt(std::int32_t position);

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  Qrbpotctrl::TQRBPotCtrl* knob_ = nullptr;
  bool minGiven_ = false;
  bool maxGiven_ = false;
  bool unitsGiven_ = false;
  bool minStrGiven_ = false;
  std::unique_ptr<Bo_ns::TObjectsList> usable_;
};

}  // namespace Qrbobjedit
