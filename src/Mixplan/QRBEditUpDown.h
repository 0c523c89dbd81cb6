#pragma once
// TQRBEdit_UpDown ("UpDown"): a whole-number property of the selected object in a short number
// field with an up and a down arrow and a units label behind them. The value stays inside the
// definition's "UDMin" and "UDMax", else the range of the property's type or ID schema; a typed
// or stepped value is written through the controller.
#include <cstdint>
#include <string>

#include "Mixplan/QRBEditorBase.h"

class QKeyEvent;
class QLabel;
class QToolButton;

namespace Qrbobjedit {

class TQRBClassDocInfo;
class TQRBEditField;

class TQRBEdit_UpDown : public TQRBEditorBase {
 public:
  TQRBEdit_UpDown(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                  TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_UpDown() override;

  void FocusControl() override {}
  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  std::wstring GetInfoText() override;
  bool InitFactoryInfo() override;
  void DescribeDefParams() override;
  void ReadDefParams(Bo_ns::TObjectsList* assigned) override;
  void ApplyDefaultSize() override;

  // Writes the number a text gives, held inside the range; a text that is no whole number
  // writes nothing.
  void Commit(const std::wstring& text);
  // An arrow click: one step within the range, written at once.
  void OnArrowClick(int step);

  TQRBEditField* GetEdit() const { return edit_; }
  QWidget* GetUpDown() const { return upDown_; }
  QLabel* GetUnitsLabel() const { return units_; }
  bool IsModified() const { return modified_; }
  std::int64_t GetMinimum() const { return minimum_; }
  std::int64_t GetMaximum() const { return maximum_; }
  std::int64_t GetPosition() const { return position_; }
  const std::wstring& GetAllowedChars() const { return allowed_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  bool OnKey(QKeyEvent* event);
  void Mark();
  void Write(std::int64_t value);
  void PlaceUnits(std::int32_t gap);

  TQRBEditField* edit_ = nullptr;
  QWidget* upDown_ = nullptr;
  QLabel* units_ = nullptr;
  std::wstring allowed_ = L"0123456789,.-";
  bool modified_ = false;
  bool minGiven_ = false;
  bool maxGiven_ = false;
  bool unitsGiven_ = false;
  // The arrows' range and position; wide enough for unsigned 32-bit properties.
  std::int64_t minimum_ = 0;
  std::int64_t maximum_ = 100;
  std::int64_t position_ = 0;
};

}  // namespace Qrbobjedit
