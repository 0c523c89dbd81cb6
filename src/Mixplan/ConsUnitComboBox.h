#pragma once
// A console frame's group or size box: the console unit controller fills and reads the combo
// box through it, and a choice the user makes runs the controller's handler.
#include <QObject>

#include "QRBMPLogic/CtrlConsoleUnit.h"

class QComboBox;

namespace Mixplan {

class TConsUnitComboBox final : public QObject, public Qrbobjedit::IConsUnitComboBox {
  Q_OBJECT

 public:
  explicit TConsUnitComboBox(QComboBox* box);
  ~TConsUnitComboBox() override;

  void BeginUpdate() override;
  void EndUpdate() override;
  void Clear() override;
  void AddItem(const std::wstring& text, std::intptr_t object) override;
  std::int32_t GetCount() override;
  std::intptr_t GetItemObject(std::int32_t index) override;
  std::wstring GetItemText(std::int32_t index) override;
  void SetItemIndex(std::int32_t index) override;
  std::int32_t GetItemIndex() override;
  void SetText(const std::wstring& text) override;
  void SetEnabled(bool enabled) override;
  bool IsEnabled() override;
  void AdjustDropDownWidth() override;
  QComboBox* GetBox() const { return box_; }

 private:
  QComboBox* box_;
  std::int32_t updating_ = 0;
};

}  // namespace Mixplan
