#pragma once
// TQRBEdit_TFTPreview ("TFTPreview"): the TFT view that the selected object references in the
// bound property, shown in a TFT view designer control centred in the editor's panel. The
// control comes from the maker the designer's library enters; without one the panel holds an
// empty area of the control's size.
#include <string>

#include "Mixplan/QRBEditorBase.h"

namespace Mpd_ns {
class ITFTView;
}

namespace Qrbobjedit {

class ITFTConfigCtrl;
class TQRBClassDocInfo;

class TQRBEdit_TFTPreview : public TQRBEditorBase {
 public:
  TQRBEdit_TFTPreview(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                      TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_TFTPreview() override;

  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  bool InitFactoryInfo() override;
  void ApplyDefaultSize() override;

  // The designer control, null without a maker; the widget it shows in.
  ITFTConfigCtrl* GetConfigCtrl() const { return config_; }
  QWidget* GetViewWidget() const { return widget_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  void Place();
  void ShowView(Mpd_ns::ITFTView* view);

  ITFTConfigCtrl* config_ = nullptr;
  QWidget* widget_ = nullptr;
};

}  // namespace Qrbobjedit
