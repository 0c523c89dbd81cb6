#pragma once
// TSearchFrm: the Search page of the tool dock. Its search controller finds, on its own executor
// thread, the project's objects whose title, comment or attributes hold the text typed, in the
// whole project or in the selected device only; the page shows the controller's progress (1237)
// and hits and selects a result's object in the project tree. The four options are the bits of
// the user setting "Flags" of section "Search".
#include <cstdint>
#include <functional>
#include <memory>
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
namespace Qrbobjedit {
class TEditControllerSearch;
}

namespace Mixplan {

class TSearchFrm : public TBaseFrame, public IToolPageCount {
  Q_OBJECT

 public:
  static constexpr std::uint32_t kMsgSearchProgress = 1237;
  static constexpr std::uint32_t kMsgAfterAction = 1326;
  static constexpr std::uint32_t kMsgProjectChangeCtrl = 1327;
  static constexpr int kRoleObject = 0x0100 + 1;

  explicit TSearchFrm(QWidget* owner);
  ~TSearchFrm() override;

  // Reads the four options from the user settings into the boxes.
  void LoadOptions();
  // The objects searched: the project's root, or none while they go away.
  void SetContext(Bo_ns::IBlockObject* context);
  Bo_ns::IBlockObject* GetContext() const { return context_; }
  // Enter in the edit field: the text becomes the search's (a new search after the delay).
  void CommitText();
  // The "Search" button: the edit field's text when it changed, else the last search again.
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
  Qrbobjedit::TEditControllerSearch* Controller() const { return search_.get(); }

 private:
  void OptionClicked(int index);
  void ShowResults();
  // The controller's context: the selected device with "Selected device only", else the page's.
  void UpdateControllerContext();

  QWidget* content_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QCheckBox* options_[4] = {};
  QPushButton* button_ = nullptr;
  QTreeWidget* results_ = nullptr;
  QWidget* progressPanel_ = nullptr;
  QLabel* percent_ = nullptr;
  QProgressBar* progress_ = nullptr;
  Bo_ns::IBlockObject* context_ = nullptr;
  bool projectChangeRegistered_ = false;
  std::unique_ptr<Qrbobjedit::TEditControllerSearch> search_;
};

}  // namespace Mixplan
