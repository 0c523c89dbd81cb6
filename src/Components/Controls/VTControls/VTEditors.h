#pragma once
// Any widget as the in-place editor of a tree cell. The owner creates a link around the widget it
// wants (an edit, a combo box, a date-time edit ...) in the tree's OnCreateEditor and hands it to
// the tree, which holds it while the cell is edited.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"

namespace VTControls {

class TCustomEditLink : public IVTEditLink, public std::enable_shared_from_this<TCustomEditLink> {
 public:
  // Without a control the link edits through a plain edit of its own, showing "NULL".
  explicit TCustomEditLink(QWidget* control = nullptr);
  ~TCustomEditLink() override;

  static std::shared_ptr<TCustomEditLink> Create(QWidget* control = nullptr) {
    return std::make_shared<TCustomEditLink>(control);
  }
  IVTEditLinkPtr GetLink() { return shared_from_this(); }

  bool BeginEdit() override;
  bool CancelEdit() override;
  bool EndEdit() override;
  bool PrepareEdit(TVTFilterableStringTree* tree, PVirtualNode node, int column) override;
  QRect GetBounds() override;
  void ProcessMessage(QEvent* message) override;
  void SetBounds(QRect rect) override;

  QWidget* Editor() const { return FEdit; }
  TVTFilterableStringTree* Tree() const { return FTree; }

 protected:
  // The editor's key handler: true when the key was handled (and so consumed).
  virtual bool EditKeyDown(QKeyEvent* event);
  virtual bool IsModified() const;
  // The editor's text, and its setter, by editor class.
  virtual QString EditorText() const;
  virtual void SetEditorText(const QString& text);

 private:
  class TKeyFilter;

  QPointer<QWidget> FEdit;
  QPointer<TVTFilterableStringTree> FTree;
  PVirtualNode FNode = nullptr;
  int FColumn = 0;
  bool FStopping = false;
  QString FOldEditText;
  TKeyFilter* FKeyFilter = nullptr;
  QMetaObject::Connection FComboConnection;
};

}  // namespace VTControls
