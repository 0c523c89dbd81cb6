#pragma once
// TQRBEdit_GenericXMLObject ("XMLEdit"): the child object that the selected object holds in the
// bound property, edited inside this editor. A property controller of its own, entered in the
// data source's controller container, has the child as its context; an inner editor container
// builds the child's editors from the GUI definition named by the option "FrameName". A live
// reference follows the child, so that the controller lets go of a child deleted elsewhere.
#include <memory>
#include <string>

#include "Mixplan/QRBEditorBase.h"

namespace Bo_ns {
class IBlockObject;
class IUIDAuto;
class TUIDAuto;
}  // namespace Bo_ns

namespace Qrbobjedit {

class TEditControllerPropMan;
class TQRBClassDocInfo;
class TQRBEditorContainer;

class TQRBEdit_GenericXMLObject : public TQRBEditorBase {
 public:
  TQRBEdit_GenericXMLObject(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                            TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_GenericXMLObject() override;

  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  bool InitFactoryInfo() override;
  void DescribeDefParams() override;
  void ApplyDefaultSize() override;
  void Activate() override;

  TEditControllerPropMan* GetPropertyController() const { return controller_; }
  TQRBEditorContainer* GetInnerContainer() const { return inner_.get(); }
  // The child shown, null without one; the reference follows it.
  Bo_ns::IBlockObject* GetChild() const;
  Bo_ns::IUIDAuto* GetChildReference() const;

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  static void ChildChanged(Bo_ns::IUIDAuto* reference, void* data, int event);
  void ReleaseController();
  // The object the selection holds in the property named, null without one.
  Bo_ns::IBlockObject* SelectedElement(const std::wstring& name) const;
  // True while the kept child is live and still the selection's element.
  bool FollowedIsLive() const;
  void DropFollowed();

  Bo_ns::TUIDAuto* child_ = nullptr;
  // The child last taken from the selection, kept while the set-property action runs.
  Bo_ns::IBlockObject* followed_ = nullptr;
  // The property the kept child was taken from.
  std::wstring followedName_;
  TEditControllerPropMan* controller_ = nullptr;
  std::unique_ptr<TQRBEditorContainer> inner_;
};

}  // namespace Qrbobjedit
