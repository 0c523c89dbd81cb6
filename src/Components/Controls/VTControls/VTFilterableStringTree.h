#pragma once
// The string tree of the application's lists and trees: a tree view over our own node model with
// a type-ahead text filter. Typing opens a search bar over the tree's bottom edge (or feeds an
// external edit); after a short delay every node whose text lacks the typed text is hidden and
// the parents of matches are shown and expanded. Several filter texts are kept by index.
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTreeView>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/VTNodeModel.h"

class QLabel;
class QTimer;
class QToolButton;

namespace VTControls {

class TVTFilterableStringTree;

// Colours are 0x00BBGGRR words; 0x1FFFFFFF stands for "no colour".
using TColor = std::uint32_t;
constexpr TColor clNoColor = 0x1FFFFFFF;
TColor ColorFromQColor(const QColor& color);
QColor QColorFromColor(TColor color);

// The tree's own colours by index: 0 focused selection text, 1 unfocused selection text,
// 2 default search edit colour, 3 the contrast colour of 2, 4 search text, 5 unused.
class TVTAdditionalColors {
 public:
  explicit TVTAdditionalColors(TVTFilterableStringTree* owner);
  TColor GetColor(int index) const;
  void SetColor(int index, TColor value);
  void Assign(const TVTAdditionalColors& source);

  TColor FocusedSelectionTextColor() const { return GetColor(0); }
  void SetFocusedSelectionTextColor(TColor value) { SetColor(0, value); }
  TColor UnFocusedSelectionTextColor() const { return GetColor(1); }
  void SetUnFocusedSelectionTextColor(TColor value) { SetColor(1, value); }
  TColor DefaultSearchEditColor() const { return GetColor(2); }
  TColor SearchTextColor() const { return GetColor(4); }

 private:
  TVTFilterableStringTree* owner_;
  TColor colors_[7];
};

// The search bar's edit: Escape goes no further than the edit.
class TVTSearchEdit : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The in-place editor of a cell, as the tree drives it.
class IVTEditLink {
 public:
  virtual ~IVTEditLink() = default;
  virtual bool BeginEdit() = 0;
  virtual bool CancelEdit() = 0;
  virtual bool EndEdit() = 0;
  virtual bool PrepareEdit(TVTFilterableStringTree* tree, PVirtualNode node, int column) = 0;
  virtual QRect GetBounds() = 0;
  virtual void ProcessMessage(QEvent* message) = 0;
  virtual void SetBounds(QRect rect) = 0;
};
using IVTEditLinkPtr = std::shared_ptr<IVTEditLink>;

enum TVTUpdateState { usBegin = 0, usBeginSynch = 1, usSynch = 2, usEndSynch = 3, usEnd = 4 };
enum class TVSTTextType { ttNormal, ttStatic };

class TVTFilterableStringTree : public QTreeView, protected IVTNodeHost {
  Q_OBJECT

 public:
  // The event the edit link posts to free its editor after it is gone.
  static const QEvent::Type FreeControlEvent;

  explicit TVTFilterableStringTree(QWidget* owner = nullptr);
  ~TVTFilterableStringTree() override;

  // Events of the owner.
  std::function<void(TVTFilterableStringTree* Sender, PVirtualNode Node, int Column, bool& Allowed)>
      OnTextFilter;
  std::function<void(TVTFilterableStringTree* Sender, PVirtualNode Node, int Column,
                     TVSTTextType TextType, std::wstring& CellText)>
      OnGetUserdefinedTextFilter;
  std::function<void(TVTFilterableStringTree* Sender, PVirtualNode Node, bool& Allowed)> OnNodeFilter;
  std::function<void(TVTFilterableStringTree* Sender, PVirtualNode Node, int Column, QWidget* Editor)>
      OnEditChanged;
  std::function<void(TVTFilterableStringTree* Sender, bool& Allowed)> OnPaintAllowed;
  // The tree's normal text query and its setter; without them the node's own texts serve.
  std::function<void(TVTFilterableStringTree* Sender, PVirtualNode Node, int Column,
                     TVSTTextType TextType, std::wstring& CellText)>
      OnGetText;
  std::function<void(TVTFilterableStringTree* Sender, PVirtualNode Node, int Column,
                     const std::wstring& NewText)>
      OnNewText;
  std::function<void(TVTFilterableStringTree* Sender, PVirtualNode Node, int Column,
                     IVTEditLinkPtr& EditLink)>
      OnCreateEditor;
  std::function<void(TVTFilterableStringTree* Sender, PVirtualNode Node, int Column, bool& Allowed)>
      OnEditing;
  // A cell's edit was cancelled, or ended and accepted.
  std::function<void(TVTFilterableStringTree* Sender, PVirtualNode Node, int Column)> OnEditCancelled;
  std::function<void(TVTFilterableStringTree* Sender, PVirtualNode Node, int Column)> OnEdited;
  // The user checked or unchecked a node's box (the node holds the new state).
  std::function<void(TVTFilterableStringTree* Sender, PVirtualNode Node)> OnChecked;
  // The owner's node hooks: a node's children are asked for (an uninitialised node shows an
  // expander while it may have children), a node is freed, a cell's data of a role other than
  // its text is asked for.
  std::function<void(TVTFilterableStringTree* Sender, PVirtualNode Node)> OnInitChildren;
  std::function<void(TVTFilterableStringTree* Sender, PVirtualNode Node)> OnFreeNode;
  std::function<void(TVTFilterableStringTree* Sender, PVirtualNode Node, int Column, int Role,
                     QVariant& Data)>
      OnGetNodeData;

  // Filter.
  void SetTextFilter(const std::wstring& text);
  std::wstring GetTextFilter() const;
  void SetIdxActiveFT(std::uint8_t index);
  std::uint8_t IdxActiveFT() const { return FIdxActiveFT; }
  const QStringList& FilterTexts() const { return FFilterTexts; }
  void ApplyTextFilter(bool withHiddenNodes);
  void StopSearchMode();
  bool SelectNode(PVirtualNode node);
  void SetAllParentsVisible(PVirtualNode node, bool value);
  void SetAllParentsHidden(PVirtualNode node, bool value);
  void SetAllChildsHidden(PVirtualNode node, bool value);
  void SetSearchEdit(QLineEdit* edit);
  QLineEdit* SearchEdit() const { return FExternalSearchEdit; }
  void SetIsInternalEditVisible(bool value);
  bool IsInternalEditVisible() const { return FShowInternalEdit; }
  bool IsSearchModeActive() const { return IsSearchMode; }
  int FilterStartDelay() const { return FFilterStartDelay; }
  void SetFilterStartDelay(int value) { FFilterStartDelay = value; }
  TVTAdditionalColors& AdditionalColor() { return *FAdditionalColors; }
  void SetAdditionalColor(const TVTAdditionalColors& colors);
  QWidget* SearchPanel() const { return FSearchPanel; }
  TVTSearchEdit* InternalSearchEdit() const { return FSearchEdit; }
  QRect ClientRect() const { return FClientRect; }
  // The pending filter run (0 = stopped).
  int KeyPressTimerInterval() const;

  // What the filter uses of the tree.
  PVirtualNode RootNode() const { return FModel->RootNode(); }
  PVirtualNode AddChild(PVirtualNode parent, std::vector<std::wstring> texts = {});
  void DeleteChildren(PVirtualNode node);
  void SetChildCount(PVirtualNode node, int count);
  void SetMayHaveChildren(PVirtualNode node, bool value) { FModel->SetMayHaveChildren(node, value); }
  void Clear();
  void SetColumns(const QStringList& titles);
  void SetColumnTitle(int column, const QString& title);
  // A column's text alignment, in its cells and its header.
  void SetColumnAlignment(int column, Qt::Alignment alignment) { FModel->SetColumnAlignment(column, alignment); }
  int ColumnCount() const { return static_cast<int>(FModel->Columns().size()); }
  PVirtualNode GetFirst() const;
  PVirtualNode GetNext(PVirtualNode node) const;
  PVirtualNode GetFirstVisible() const;
  PVirtualNode GetLastVisible() const;
  PVirtualNode GetNextVisible(PVirtualNode node) const;
  PVirtualNode GetPreviousVisible(PVirtualNode node) const;
  bool IsVisibleNode(PVirtualNode node) const { return node && node->Visible; }
  void SetVisibleNode(PVirtualNode node, bool value);
  bool IsFiltered(PVirtualNode node) const { return node && node->Filtered; }
  void SetFiltered(PVirtualNode node, bool value);
  // Shown: neither filtered nor hidden, up to the root.
  bool IsEffectivelyVisible(PVirtualNode node) const;
  bool IsExpanded(PVirtualNode node) const;
  void SetExpanded(PVirtualNode node, bool value);
  void FullExpand();
  void ScrollIntoView(PVirtualNode node, bool center);
  PVirtualNode FocusedNode() const;
  void SetFocusedNode(PVirtualNode node);
  int FocusedColumn() const;
  PVirtualNode TopNode() const;
  void SetTopNode(PVirtualNode node);
  bool IsSelected(PVirtualNode node) const;
  void SetSelected(PVirtualNode node, bool value);
  PVirtualNode GetFirstSelected() const;
  std::wstring Text(PVirtualNode node, int column) const;
  void SetText(PVirtualNode node, int column, const std::wstring& text);
  void InvalidateNode(PVirtualNode node);
  void BeginUpdate();
  void EndUpdate();
  bool IsUpdating() const { return FUpdateCount > 0; }
  int BottomSpace() const { return FBottomSpace; }
  void SetBottomSpace(int value);
  bool FullRowSelect() const { return FFullRowSelect; }
  void SetFullRowSelect(bool value) { FFullRowSelect = value; }
  // The selection option that keeps the filter from selecting its first match.
  bool DisableSelectFirstMatch() const { return FDisableSelectFirstMatch; }
  void SetDisableSelectFirstMatch(bool value) { FDisableSelectFirstMatch = value; }
  void SetHeaderVisible(bool value);
  bool HeaderVisible() const;
  int HeaderHeight() const;
  QRect CellRect(PVirtualNode node, int column) const;
  TVTNodeModel* NodeModel() const { return FModel; }
  PVirtualNode NodeFromIndex(const QModelIndex& index) const;
  QModelIndex IndexOf(PVirtualNode node, int column = 0) const;
  // The colour a cell's text is painted in.
  QColor CellTextColor(PVirtualNode node, int column) const;

  // In-place editing through an edit link.
  bool EditNode(PVirtualNode node, int column);
  bool EndEditNode();
  bool CancelEditNode();
  bool IsEditing() const { return FEditLink != nullptr; }
  // Whether leaving the tree while a cell is edited accepts the edit (else it is cancelled).
  bool AutoAcceptEditChange() const { return FAutoAcceptEditChange; }
  void SetAutoAcceptEditChange(bool value) { FAutoAcceptEditChange = value; }
  // Check boxes: type 0 shows none.
  void SetCheckType(PVirtualNode node, int type);
  void SetCheckState(PVirtualNode node, Qt::CheckState state);
  PVirtualNode EditedNode() const { return FEditNode; }
  int EditedColumn() const { return FEditColumn; }

 protected:
  // The pack's per-node hooks.
  virtual std::wstring DoGetText(PVirtualNode node, int column, TVSTTextType textType) const;
  virtual void DoNewText(PVirtualNode node, int column, const std::wstring& text);
  virtual void DoInitNode(PVirtualNode node);
  virtual void DoFreeNode(PVirtualNode node);
  virtual QVariant DoGetNodeData(PVirtualNode node, int column, int role) const;
  virtual bool DoCanEdit(PVirtualNode node, int column) const;
  virtual void DoUpdating(TVTUpdateState state);
  virtual void DoExpandedChanged(PVirtualNode node, bool expanded);

  std::wstring NodeText(PVirtualNode node, int column) const override;
  QVariant NodeData(PVirtualNode node, int column, int role) const override;
  void InitNode(PVirtualNode node) override;
  void FreeNodeData(PVirtualNode node) override;
  void NodeChecked(PVirtualNode node) override;

  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
 public:
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 protected:

 private:
  void OnKeyPressTimer();
  void StartSearchMode();
  void UpdateSearchEditLayout();
  void InternalEditChanged(const QString& text);
  void ExternalEditChanged(const QString& text);
  void CloseButtonClicked();
  QLineEdit* ActiveEdit() const;
  void ApplyRowHidden(PVirtualNode node);
  bool TellRowHidden(PVirtualNode node);  // true when the row is shown
  void SyncHiddenRows(PVirtualNode from);
  void SetupInternalBar();
  void ReleaseLinkLater(IVTEditLinkPtr link);

  TVTNodeModel* FModel;
  QWidget* FSearchPanel;
  TVTSearchEdit* FSearchEdit;
  QPointer<QLineEdit> FExternalSearchEdit;
  QLabel* FSearchLabel;
  QToolButton* FBtnClose;
  QTimer* KeyPressTimer;
  QStringList FFilterTexts;
  std::uint8_t FIdxActiveFT = 0;
  bool IsSearchMode = false;
  bool IsProcessFiltering = false;
  bool FShowInternalEdit = true;
  // While a typed key opens the search: the edit keeps its text rather than selecting it.
  bool FTypingIntoEdit = false;
  int FFilterStartDelay = 500;
  std::unique_ptr<TVTAdditionalColors> FAdditionalColors;
  QWidget* FOwner;
  QRect FClientRect;
  int FUpdateCount = 0;
  int FBottomSpace = 0;
  bool FFullRowSelect = false;
  bool FDisableSelectFirstMatch = false;
  std::vector<PVirtualNode> FDirtyRows;  // rows whose hidden state waits for the end of an update
  IVTEditLinkPtr FEditLink;
  PVirtualNode FEditNode = nullptr;
  int FEditColumn = 0;
  bool FAutoAcceptEditChange = true;
};

// Hands a control to the tree, which frees it once the events under way are done.
void PostFreeControl(TVTFilterableStringTree* tree, QWidget* control);

}  // namespace VTControls
