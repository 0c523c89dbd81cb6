#pragma once
// TSearchFrm: the Search page of the tool dock. It finds the project's objects whose title,
// comment or attributes hold the text typed, in the whole project or in the selected device only,
// lists them and selects a result's object in the project tree. The four options are the bits of
// the user setting "Flags" of section "Search".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Mixplan/BaseFrame.h"
#include "Mixplan/ToolPageQuery.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Bo_ns {
class IBlockObject;
}

namespace Mixplan {

class TSearchFrm : public TBaseFrame, public IToolPageCount {
  Q_OBJECT

 public:
  static constexpr std::uint32_t kMsgSearchProgress = 1237;
  static constexpr std::uint32_t kMsgAfterAction = 1326;
  static constexpr int kRoleObject = 0x0100 + 1;

  explicit TSearchFrm(QWidget* owner);
  ~TSearchFrm() override;

  // Reads the four options from the user settings into the boxes.
  void LoadOptions();
  // The objects searched: the project's root, or none while they go away.
  void SetContext(Bo_ns::IBlockObject* context);
  Bo_ns::IBlockObject* GetContext() const { return context_; }
  // Runs the search over the context with the text of the edit field.
  void Search();
  // A result row activated: selects its object when it still lives.
  void ActivateResult(QTreeWidgetItem* item);
  void FocusEdit();

  Platform::LResult WndProc(std::uint32_t message, Platform::WParam wParam,
                            Platform::LParam lParam) override;
  std::uint32_t GetToolPageCount() override;

  // The device the option "Selected device only" keeps to, and the selection in the tree.
  std::function<Bo_ns::IBlockObject*()> OnGetSelectedDevice;
  std::function<void(Bo_ns::IBlockObject*)> OnSelectObject;

  QLineEdit* Edit() const { return edit_; }
  QCheckBox* Option(int index) const { return options_[index]; }
  QPushButton* SearchButton() const { return button_; }
  QTreeWidget* ResultTree() const { return results_; }
  QWidget* ProgressPanel() const { return progressPanel_; }
  QWidget* ContentPanel() const { return content_; }
  QLabel* PercentLabel() const { return percent_; }
  QProgressBar* ProgressBar() const { return progress_; }

 private:
  void OptionClicked(int index);
  void Progress(std::int64_t done, std::int64_t total);

  QWidget* content_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QCheckBox* options_[4] = {};
  QPushButton* button_ = nullptr;
  QTreeWidget* results_ = nullptr;
  QWidget* progressPanel_ = nullptr;
  QLabel* percent_ = nullptr;
  QProgressBar* progress_ = nullptr;
  Bo_ns::IBlockObject* context_ = nullptr;
};

}  // namespace Mixplan
