#pragma once
// What the multi link editors (audio and logic) share: a two-column list of the ID properties
// the bound name lists, one row per name the selected object has, with one link field and one
// "Select..." button below it for the selected row. The rows are built again only when the
// selected object, the project's "LastChange" or the values of the shown IDs changed; the
// selected row is kept by its index across a rebuild. A kind adds its link field, the texts of
// an ID, the drop test and the writes.
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Mixplan/QRBEditorBase.h"

class QItemSelectionModel;
class QPushButton;

namespace Bo_ns {
class IQRBClass;
class IQRBPropertyManager;
}  // namespace Bo_ns
namespace Mpd_ns {
class IMPObject;
}
namespace VTControls {
class TVTFilterableStringTree;
struct TVirtualNode;
}  // namespace VTControls

namespace Qrbobjedit {

class TQRBEditCtrlDragObject;

// Makes a click on a label call its editor's OnPickPropertyClick.
void ConnectLabelPick(TQRBEditorBase* editor, QWidget* label);

class LinkMultiEditor : public TQRBEditorBase {
 public:
  LinkMultiEditor(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                  TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~LinkMultiEditor() override;

  bool IsPropertyAvailable(const std::wstring&, Bo_ns::TObjectsList*) override { return true; }
  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  void ApplyDefaultSize() override;

  // ---- the list's events
  void ListChange();
  void ListDblClick();
  bool ListDragOver(VTControls::TVirtualNode* node, TQRBEditCtrlDragObject* source);
  void ListDragDrop(VTControls::TVirtualNode* node, TQRBEditCtrlDragObject* source);
  void LinkChange();

  VTControls::TVTFilterableStringTree* GetList() const { return list_; }
  QPushButton* GetSelectButton() const { return button_; }
  QWidget* GetLinkWidget() const { return link_; }
  const std::vector<std::wstring>& GetRows() const { return rows_; }
  std::int32_t GetSelectedRow() const;
  bool SelectRow(std::int32_t index);
  std::int32_t GetRememberedRow() const { return rememberedRow_; }
  std::int32_t GetPanelMarginHeight() const { return panelMarginHeight_; }
  // How many times the rows were built.
  std::int32_t GetRebuildCount() const { return rebuildCount_; }

 protected:
  struct Row {
    std::wstring property;
    std::wstring caption;
    // The caption as the list shows it.
    std::wstring shown;
    std::wstring source;
    Bo_ns::IQRBClass* id = nullptr;
    // The ID as its kind's interface, for the cheap value reads of an unchanged update.
    void* typed = nullptr;
    void Reset() { *this = Row(); }
  };
  // ---- what a kind adds
  virtual QWidget* MakeLink(QWidget* panel) = 0;
  virtual const wchar_t* FirstColumn() const = 0;
  virtual std::int32_t FirstColumnWidth() const = 0;
  virtual std::int32_t SecondColumnWidth() const = 0;
  // The ID object of the property; null when it is no ID of the kind.
  virtual Bo_ns::IQRBClass* IDOf(Bo_ns::IQRBPropertyManager* manager, const std::wstring& name) = 0;
  virtual std::wstring SourceText(Bo_ns::IQRBClass* id) = 0;
  virtual std::uint32_t ValueOf(Bo_ns::IQRBClass* id) = 0;
  // The ID as its kind's interface, and that interface's value.
  virtual void* TypedOf(Bo_ns::IQRBClass* id) = 0;
  virtual std::uint32_t TypedValue(void* typed) const = 0;
  // Shows the ID (null: the empty one) in the link field, with the other-device flag.
  virtual void ShowInLink(Bo_ns::IQRBClass* id) = 0;
  virtual void SendShow(Bo_ns::IQRBClass* id) = 0;
  virtual void SendRelease() = 0;
  // The dragged ID the row takes; null when it takes none.
  virtual Bo_ns::IQRBClass* AcceptedDrop(Bo_ns::IQRBClass* rowID, TQRBEditCtrlDragObject* source) = 0;
  virtual void WriteDrop(const std::wstring& property, Bo_ns::IQRBClass* dropped) = 0;
  // The ID the link field took last; null when none.
  virtual Bo_ns::IQRBClass* LinkNewID() = 0;

  Row* RowOf(VTControls::TVirtualNode* node) const;
  Mpd_ns::IMPObject* SelectedObject();
  void Rebuild(Mpd_ns::IMPObject* object);
  std::uint64_t ValueSignature() const;
  void WatchSelection();

  QWidget* link_ = nullptr;
  QPushButton* button_ = nullptr;
  VTControls::TVTFilterableStringTree* list_ = nullptr;
  std::vector<std::wstring> rows_;
  std::vector<std::unique_ptr<Row>> rowData_;
  std::int32_t panelMarginHeight_ = 0;
  std::int32_t rememberedRow_ = -1;
  Mpd_ns::IMPObject* shownObject_ = nullptr;
  // The object whose row the source window follows the field for.
  Mpd_ns::IMPObject* announced_ = nullptr;
  std::uint32_t shownChange_ = 0;
  std::uint64_t shownSignature_ = 0;
  std::int32_t rebuildCount_ = 0;
  bool building_ = false;
  std::unique_ptr<QObject> dropFilter_;
  QPointer<QObject> watchedSelection_;
  QMetaObject::Connection selectionConnection_;
};

}  // namespace Qrbobjedit
