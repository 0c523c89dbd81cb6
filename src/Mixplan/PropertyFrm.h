#pragma once
// TPropertyFrm: the bit-field options of a part (hardware properties) as a column of group
// boxes, a check box or a choice per property, over the option words of the object that holds
// them. A change by the user writes only the property's bits, as one undo step on that object.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Mixplan/BaseFrame.h"

class QCheckBox;
class QGroupBox;

namespace Bo_ns {
class IBlockObject;
class IUndoManager;
class TObjectsList;
template <typename T>
class TBVVector;
}  // namespace Bo_ns

namespace Hwinfo_ns {
class IHWProperty;
}

namespace Qrb_ctrls {
class TQRBComboBox;
}

namespace Mixplan {

class TPropertyComboLink;

// One property's row: the property's block object ID and the controls made for it (the row
// panel and its check box or combo box; none for other kinds).
struct TGUIProp {
  std::uint32_t id = 0;
  Hwinfo_ns::IHWProperty* property = nullptr;
  std::vector<QWidget*> controls;
};

struct TGUIPropGroup {
  QGroupBox* box = nullptr;
  std::vector<TGUIProp> props;
};

class TPropertyFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TPropertyFrm(QWidget* owner);
  ~TPropertyFrm() override;

  // Throws the rows away and builds them for the properties of the list (none: an empty frame).
  void SetProperties(Bo_ns::TBVVector<unsigned int>* data, Bo_ns::TObjectsList* list);
  void ClearGroups();
  // 10 and the heights of the group boxes; the host sizes its panel by it.
  int GetRequiredHeight() const { return requiredHeight_; }
  // The object that holds the option words and the undo manager of its project: each write is
  // then one undo step on it. Without one the words change without a step.
  void SetDataHolder(Bo_ns::IBlockObject* holder, Bo_ns::IUndoManager* undo);

  // The property's field in its option word; 0 when the field lies outside the words.
  std::uint32_t ReadValue(Hwinfo_ns::IHWProperty* property) const;
  // Writes the value's low bits into the field, the word's other bits kept; false when nothing
  // changed.
  bool WriteValue(Hwinfo_ns::IHWProperty* property, std::uint32_t value);

  const std::map<std::wstring, TGUIPropGroup>& Groups() const { return groups_; }
  Bo_ns::TBVVector<unsigned int>* GetData() const { return data_; }

  // Called after a write by the user reached the words.
  std::function<void(Hwinfo_ns::IHWProperty* property)> OnWritten;

  void InitFrame() override {}
  void ExitFrame() override {}

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayoutGroups();
  void AddProperty(Hwinfo_ns::IHWProperty* property);
  void AddPropertyControl(Hwinfo_ns::IHWProperty* property, TGUIPropGroup& group);
  void CheckClicked(QCheckBox* box, Hwinfo_ns::IHWProperty* property);
  void ComboSelected(Qrb_ctrls::TQRBComboBox* box, Hwinfo_ns::IHWProperty* property, int index);

  Bo_ns::TBVVector<unsigned int>* data_ = nullptr;
  Bo_ns::IBlockObject* holder_ = nullptr;
  Bo_ns::IUndoManager* undo_ = nullptr;
  std::map<std::wstring, TGUIPropGroup> groups_;
  std::vector<std::unique_ptr<TPropertyComboLink>> links_;
  int requiredHeight_ = 10;
  bool filling_ = false;
};

}  // namespace Mixplan
