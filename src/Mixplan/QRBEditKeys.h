#pragma once
// TQRBEdit_Keys ("KeyEdit"): the key selected in the data source, edited inside this editor with
// the key controller's own editors. The key controller is the data source's key controller
// where it has one as an action slave, else one of this editor's own that follows the data
// source's selection; an inner editor container shows its selected key's frame.
#include <memory>
#include <string>

#include "Mixplan/QRBEditorBase.h"

namespace Qrbobjedit {

class TEditControllerKeys;
class TQRBClassDocInfo;
class TQRBEditorContainer;

class TQRBEdit_Keys : public TQRBEditorBase {
 public:
  TQRBEdit_Keys(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl, TQRBEditControllerBase* dataSource,
                const std::wstring& propertyName);
  ~TQRBEdit_Keys() override;

  void DoBeginUpdate() override {}
  void DoEndUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  bool InitFactoryInfo() override;
  void ApplyDefaultSize() override;
  void Activate() override;

  TEditControllerKeys* GetKeyController() const { return keyController_; }
  bool OwnsKeyController() const { return ownController_; }
  TQRBEditorContainer* GetInnerContainer() const { return inner_.get(); }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  void ReleaseOwnController();

  TEditControllerKeys* keyController_ = nullptr;
  bool ownController_ = false;
  std::unique_ptr<TQRBEditorContainer> inner_;
};

}  // namespace Qrbobjedit
