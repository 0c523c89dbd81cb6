#pragma once
// TProjectFrm: the frame of the project node. Its first page shows the project's
// identification editors, who edited it last and when, the file and project versions and the
// latest entries of the project diary; its second page the project's global settings editors.
#include <cstdint>
#include <memory>
#include <string>

#include "Mixplan/BaseFrame.h"

class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace Bo_ns {
class TObjectsList;
}

namespace Qrbobjedit {
class TEditControllerHistoryEdit;
class TEditControllerPropMan;
class TQRBEditorContainer;
}  // namespace Qrbobjedit

namespace VTControls {
class TVTFilterableStringTree;
}

namespace Mixplan {

class TProjectFrm final : public TBaseFrame {
  Q_OBJECT

 public:
  static constexpr std::uint32_t kProjectFrameTypeID = 0x1120069;

  explicit TProjectFrm(QWidget* owner);
  ~TProjectFrm() override;

  void InitFrame() override;
  void ExitFrame() override;
  Platform::LResult WndProc(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) override;

  void ProjectPagesChange();
  // "More ...": the main window opens the project history window.
  void Button1Click();

  // A 32-bit version as "%d.%d.%d.%d", the highest byte first.
  static std::wstring VersionText(std::uint32_t version);
  // The C library's text of the time, without its closing line feed.
  static std::wstring TimeText(std::uint32_t seconds);

  Qrbobjedit::TEditControllerPropMan* GetPropertyController() const { return properties_; }
  Qrbobjedit::TEditControllerHistoryEdit* GetHistoryController() const { return history_; }
  Qrbobjedit::TQRBEditorContainer* GetIdentEditors() const { return identEditors_.get(); }
  Qrbobjedit::TQRBEditorContainer* GetNetworkEditors() const { return networkEditors_.get(); }
  bool IsDispatching() const { return dispatching_; }

  QTabWidget* ProjectPages = nullptr;
  QLineEdit* LastEditor = nullptr;
  QLineEdit* LastEdit = nullptr;
  QLineEdit* ProjectVersion = nullptr;
  QLineEdit* FileVersion = nullptr;
  QPushButton* Button1 = nullptr;
  VTControls::TVTFilterableStringTree* VSTHistory = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QWidget* PanelProjectNetwork = nullptr;
  QMenu* PopupMenuDL = nullptr;

 private:
  void FillInformation(const Bo_ns::TObjectsList& selection);
  void UpdateEditorActivation();
  void Dispatching(bool on);

  Qrbobjedit::TEditControllerPropMan* properties_ = nullptr;
  Qrbobjedit::TEditControllerHistoryEdit* history_ = nullptr;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> identEditors_;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> networkEditors_;
  bool dispatching_ = false;
};

void RegisterProjectFrame();

}  // namespace Mixplan
