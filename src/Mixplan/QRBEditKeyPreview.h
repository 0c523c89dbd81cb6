#pragma once
// TQRBEdit_KeyPreview ("KeyPreview"): the selected key as the console shows it, on the cap of
// its hardware key type and with its label, in a key draw control.
#include <string>

#include "Mixplan/QRBEditorBase.h"

namespace Unitpainter_ns {
class TQRBKeyDrawCtrl;
}  // namespace Unitpainter_ns

namespace Qrbobjedit {

class TQRBClassDocInfo;

class TQRBEdit_KeyPreview : public TQRBEditorBase {
 public:
  TQRBEdit_KeyPreview(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                      TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_KeyPreview() override;

  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  bool InitFactoryInfo() override;
  void ApplyDefaultSize() override;

  Unitpainter_ns::TQRBKeyDrawCtrl* GetKeyDrawCtrl() const { return drawCtrl_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  void Place();

  Unitpainter_ns::TQRBKeyDrawCtrl* drawCtrl_ = nullptr;
};

}  // namespace Qrbobjedit
