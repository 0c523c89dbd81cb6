#pragma once
// TQRBEdit_EncoderFunctions ("EncoderFctnSet"): the encoder function set of the selected key, as
// a list of the set's functions (one row per encoder bus) and below it the editors of the row
// selected there. The list is the tree of a function-set controller of its own (the data source,
// a slave of the data source of that type, or one made for this editor) that follows the data
// source's key controller; an inner editor container in the area below the tree shows the
// selected row's frame. The editor reads and writes no property itself.
#include <memory>
#include <string>

#include "Mixplan/QRBEditorBase.h"

namespace VTControls {
class TVTFilterableStringTree;
}

namespace Qrbobjedit {

class TQRBClassDocInfo;
class TQRBEditorContainer;

class TQRBEdit_EncoderFunctions : public TQRBEditorBase {
 public:
  TQRBEdit_EncoderFunctions(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                            TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_EncoderFunctions() override;

  bool IsPropertyAvailable(const std::wstring& name, Bo_ns::TObjectsList* properties) override;
  void DoBeginUpdate() override;
  void DoUpdate() override {}
  void DoUpdateEmpty() override {}
  bool InitFactoryInfo() override;
  void ApplyDefaultSize() override;
  void Activate() override;
  void DoVisibleChanged() override;

  VTControls::TVTFilterableStringTree* GetTree() const { return tree_; }
  QWidget* GetEditorArea() const { return area_; }
  TQRBEditorContainer* GetInnerContainer() const { return inner_.get(); }
  // Whether the tree is the sub-controller's visual control.
  bool IsTreeBound() const { return treeBound_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  void SetupInnerContainer();
  // The tree and the area below it, made once.
  QWidget* EnsureTreeAndArea();
  void BindTree(bool on);
  void ReleaseChangeCallback();

  VTControls::TVTFilterableStringTree* tree_ = nullptr;
  QWidget* area_ = nullptr;
  std::unique_ptr<TQRBEditorContainer> inner_;
  // The controller whose change callback this editor installed.
  TQRBEditControllerBase* callbackOn_ = nullptr;
  bool treeBound_ = false;
};

}  // namespace Qrbobjedit
