#pragma once
// The logic link editors. TQRBEdit_LogicLink ("LogicLink") edits one logic-ID property with a
// logic link field and a "Select..." button that opens the logic source window on the field;
// TQRBEdit_LogicLinkMulti ("LogicLinkMulti") edits the logic-ID properties its bound name lists,
// as a list with one link field for the selected row, which stays selected across a rebuild.
#include <string>

#include "Mixplan/QRBEditLinkMulti.h"
#include "Mixplan/QRBEditorBase.h"

class QPushButton;

namespace Mpd_ns {
class ILogicID;
class IMPObject;
}  // namespace Mpd_ns
namespace QRBLogicFrame {
class TQRBLogicLink;
}

namespace Qrbobjedit {

class TQRBClassDocInfo;

class TQRBEdit_LogicLink : public TQRBEditorBase {
 public:
  TQRBEdit_LogicLink(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                     TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_LogicLink() override;

  void FocusControl() override;
  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  bool InitFactoryInfo() override;
  void ApplyDefaultSize() override;

  void SelectClick();
  void LinkChange();

  QRBLogicFrame::TQRBLogicLink* GetLink() const { return link_; }
  QPushButton* GetSelectButton() const { return button_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  Mpd_ns::IMPObject* EditedObject(Mpd_ns::ILogicID** id);
  void Announce(bool show);
  // The source window follows the field for this object; another object lets it go.
  void ReleaseAnnounced(Mpd_ns::IMPObject* now);

  Mpd_ns::IMPObject* announced_ = nullptr;

  QRBLogicFrame::TQRBLogicLink* link_ = nullptr;
  QPushButton* button_ = nullptr;
};

class TQRBEdit_LogicLinkMulti : public LinkMultiEditor {
 public:
  TQRBEdit_LogicLinkMulti(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                          TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_LogicLinkMulti() override;

  bool InitFactoryInfo() override;
  QRBLogicFrame::TQRBLogicLink* GetLink() const;

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 protected:
  QWidget* MakeLink(QWidget* panel) override;
  const wchar_t* FirstColumn() const override { return L"Logic"; }
  std::int32_t FirstColumnWidth() const override { return 200; }
  std::int32_t SecondColumnWidth() const override { return 200; }
  Bo_ns::IQRBClass* IDOf(Bo_ns::IQRBPropertyManager* manager, const std::wstring& name) override;
  std::wstring SourceText(Bo_ns::IQRBClass* id) override;
  std::uint32_t ValueOf(Bo_ns::IQRBClass* id) override;
  void* TypedOf(Bo_ns::IQRBClass* id) override;
  std::uint32_t TypedValue(void* typed) const override;
  void ShowInLink(Bo_ns::IQRBClass* id) override;
  void SendShow(Bo_ns::IQRBClass* id) override;
  void SendRelease() override;
  Bo_ns::IQRBClass* AcceptedDrop(Bo_ns::IQRBClass* rowID, TQRBEditCtrlDragObject* source) override;
  void WriteDrop(const std::wstring& property, Bo_ns::IQRBClass* dropped) override;
  Bo_ns::IQRBClass* LinkNewID() override;
};

}  // namespace Qrbobjedit
