#pragma once
// TQRBEdit_PageControl ("PageControl"): one tab per GUI frame named in the bound text (names
// separated by commas). An editor container of its own builds, on the selected tab, the editors
// of that tab's GUI frame for the same selection.
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "Mixplan/QRBEditorBase.h"

class QTabWidget;

namespace Qrbobjedit {

class TQRBClassDocInfo;

class TQRBEdit_PageControl : public TQRBEditorBase {
 public:
  TQRBEdit_PageControl(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                       TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_PageControl() override;

  bool IsPropertyAvailable(const std::wstring&, Bo_ns::TObjectsList*) override { return true; }
  void DoBeginUpdate() override;
  void DoEndUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override {}
  bool InitFactoryInfo() override;
  void ApplyDefaultSize() override;
  void Activate() override;

  // Shows the selected tab's GUI frame in the page container.
  void OnPageChange();

  QTabWidget* GetPageControl() const;
  TQRBEditorContainer* GetPageContainer() const { return pageContainer_.get(); }
  const std::vector<std::wstring>& GetFrameNames() const { return frameNames_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  TQRBEditorContainer* EnsurePageContainer();
  void FitHost();

  QPointer<QTabWidget> pages_;
  std::unique_ptr<TQRBEditorContainer> pageContainer_;
  std::vector<std::wstring> frameNames_;
  bool changing_ = false;
  // The pages went away before the editor: nothing is built on them again.
  bool pagesGone_ = false;
};

}  // namespace Qrbobjedit
