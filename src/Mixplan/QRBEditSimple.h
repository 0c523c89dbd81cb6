#pragma once
// TQRBEdit_Simple ("StringRO"): a read-only line of label, tab and the text of one property of
// the first selected element. The editor container also shows its messages through one.
#include <string>

#include "Mixplan/QRBEditorBase.h"

namespace Qrbobjedit {

class TQRBClassDocInfo;

class TQRBEdit_Simple : public TQRBEditorBase {
 public:
  TQRBEdit_Simple(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                  TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_Simple() override;

  void DoBeginUpdate() override;
  void DoUpdate() override { DoUpdateEdLabel(); }
  void DoUpdateEmpty() override;
  void DoUpdateEdLabel() override;
  std::wstring GetInfoText() override;
  bool InitFactoryInfo() override;
  std::wstring GetDefinitionInfo() override;
  void ApplyDefaultSize() override;

  // The line as it is shown: label part and value part.
  std::wstring BuildLine();

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();
};

}  // namespace Qrbobjedit
