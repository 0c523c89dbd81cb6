#pragma once
// TQRBEditorBase: the base of every property editor. An editor shows one property of the objects
// its controller (the data source) has selected, in a panel of its own, and writes changes back
// through that controller. Editors form a tree under a root group of a GUI frame; the base holds
// the binding, the control options of the GUI definition, activation from the definition's
// conditions, the update sequence and the layout of the tree from alignment codes and margins.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include <QWidget>

class QLabel;

namespace Bo_ns {
class IQRBPropertyManager;
class TObjectsList;
}  // namespace Bo_ns

namespace Qrbapp {
class IQRBEditorContainerProvider;
}

namespace Qrbobjedit {

class TControlOptions;
class TFactoryInfo;
class TQRBEditControllerBase;
class TQRBEditorContainer;
class TQRBEditorGUIFrame;

struct TEditorRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
  bool operator==(const TEditorRect&) const = default;
};

// Layout flags.
inline constexpr std::uint32_t kEdGUIInit = 1;
inline constexpr std::uint32_t kEdChildPass = 2;
inline constexpr std::uint32_t kEdDefaultSize = 4;
inline constexpr std::uint32_t kEdBasePos = 8;
inline constexpr std::uint32_t kEdFullPos = 16;
inline constexpr std::uint32_t kEdSorted = 32;

inline constexpr std::uint32_t kNoPickProperty = 0xFFFFFFFF;
inline constexpr std::uint32_t kNoDefinitionUniqueID = 0x7FFFFFFA;

// The editor's panel; it tells its editor when the focus enters it.
class TQRBPanel : public QWidget {
 public:
  explicit TQRBPanel(QWidget* parent);
  ~TQRBPanel() override;
  std::function<void()> onEnter;

 private:
  void FocusChanged(QWidget* old, QWidget* now);
  // Let go in the panel's own destructor: the widget's destructor moves the focus, and its
  // notice must not reach a panel that is no longer one.
  QMetaObject::Connection focusConnection_;
};

class TQRBEditorBase {
 public:
  TQRBEditorBase(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                 TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  TQRBEditorBase(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                 TQRBEditControllerBase* dataSource);
  TQRBEditorBase(const TQRBEditorBase&) = delete;
  TQRBEditorBase& operator=(const TQRBEditorBase&) = delete;

  // ---- the virtual operations, in slot order
  virtual ~TQRBEditorBase();
  virtual bool IsPropertyAvailable(const std::wstring& name, Bo_ns::TObjectsList* properties);
  virtual bool IsVisibleByDef(Bo_ns::TObjectsList* properties);
  virtual bool GetDefParamValue(const std::wstring& name);
  virtual bool CanActivate() { return true; }
  virtual void FocusControl() {}
  virtual void DoBeginUpdate() {}
  virtual void DoEndUpdate();
  virtual void DoUpdate() = 0;
  virtual void DoUpdateEmpty() = 0;
  virtual void DoUpdateEdLabel();
  virtual void SetEnabled(bool on);
  virtual std::wstring GetInfoText();
  virtual bool InitFactoryInfo() { return false; }
  virtual QWidget* GetPanel();
  virtual void DescribeDefParams();
  virtual void ReadDefParams(Bo_ns::TObjectsList* /*assigned*/) {}
  virtual std::wstring GetDefinitionInfo();
  virtual std::int32_t CalcHeight();
  virtual std::int32_t CalcWidth();
  virtual std::int32_t GetInnerWidth();
  virtual std::int32_t GetTop();
  virtual std::int32_t GetLeft();
  virtual void ApplyDefaultSize();
  virtual QWidget* GetControl() { return GetPanel(); }
  virtual void Activate();
  virtual void ApplyEnabled();
  virtual std::int32_t OnLabelClick(QWidget* sender);
  virtual void OnPickPropertyClick(QWidget* sender);
  virtual void SetPickMode(bool on);
  virtual void SetLabelHighlight(bool on);
  virtual void DoVisibleChanged() {}
  virtual void ApplyParentControl();
  virtual bool IsInline() { return false; }

  // ---- binding and configuration
  void SetDataSource(TQRBEditControllerBase* controller);
  TQRBEditControllerBase* GetDataSource() const { return dataSource_; }
  bool SetProperty(const std::wstring& name);
  const std::wstring& GetPropertyName() const { return propertyName_; }
  bool SetLabel(const std::wstring& text);
  const std::wstring& GetLabelText() const { return labelText_; }
  void SetDefinition(Bo_ns::IQRBPropertyManager* definition);
  Bo_ns::IQRBPropertyManager* GetDefinition() const { return definition_; }
  TControlOptions* GetControlOptions();
  std::uint32_t GetUniqueID();
  TFactoryInfo* GetFactoryInfo();
  TQRBEditorContainer* GetContainer();
  TQRBEditorGUIFrame* GetGUIFrame() const { return guiFrame_; }
  void SetParentControl(QWidget* control);
  QWidget* GetParentControl() const { return parentControl_; }
  bool EnsureOwnController(std::uint32_t typeID, std::uint32_t contextTypeID);
  TQRBEditControllerBase* GetOwnController() const { return ownController_; }

  // ---- tree
  void AddChildEditor(TQRBEditorBase* child);
  bool RemoveChildEditor(TQRBEditorBase* editor);
  void DeleteChildEditors();
  TQRBEditorBase* FindActiveSibling(std::int32_t index, bool onlyActive, std::int32_t direction);
  std::int8_t GetAlign() const { return align_; }
  void SetAlign(std::int8_t align) { align_ = align; }
  const std::deque<TQRBEditorBase*>& GetChildren() const { return children_; }
  TQRBEditorBase* GetParentEditor() const { return parentEditor_; }
  std::int32_t GetLevel() const { return level_; }
  std::int32_t GetIndex() const { return index_; }
  void SetNotOwnedByParent(bool on) { notOwnedByParent_ = on; }
  bool IsOwnedByParent() const { return !notOwnedByParent_; }
  std::int32_t GetTag() const { return tag_; }
  void SetTag(std::int32_t tag) { tag_ = tag; }

  // ---- update, layout and activation
  void BeginUpdate();
  void Update();
  void EndUpdate();
  void SetupPosition(bool base);
  void ResetLayout();
  bool SetLayoutFlag(std::uint32_t mask, bool on);
  std::uint32_t GetLayoutFlags() const { return layoutFlags_; }
  bool FitSizeToControl(QWidget* control, std::int32_t extraWidth, std::int32_t extraHeight);
  bool SetActive(bool on);
  bool IsActive() const { return active_; }
  bool IsEnabled() const { return enabled_; }
  bool ActivateIfAllowed(Bo_ns::TObjectsList* properties);
  void ShowPanel(bool visible);
  QLabel* GetLabel();
  bool HasPanel() const { return panel_ != nullptr; }
  bool HasLabel() const { return label_ != nullptr; }
  bool IsInUpdate() const { return inUpdate_; }
  bool GetPickMode() const { return pickMode_; }
  std::int32_t GetLabelAlignment() const { return labelAlignment_; }
  const TEditorRect& GetPosition() const { return position_; }
  const std::int32_t* GetMargins() const { return margins_; }
  void SetSize(std::int32_t width, std::int32_t height) {
    width_ = width;
    height_ = height;
  }
  std::int32_t GetStoredWidth() const { return width_; }
  std::int32_t GetStoredHeight() const { return height_; }

  // ---- frame registration and diagnostics
  void RegisterWithFrame();
  void UnregisterFromFrame();
  virtual void LogUpdate(const wchar_t* /*text*/) {}

  // The provider of the container, else the application's; null without either.
  Qrbapp::IQRBEditorContainerProvider* GetProvider();
  // The definition's texts, empty without a definition.
  std::wstring DefinitionText(const wchar_t* name);
  std::uint32_t DefinitionUInt32(const wchar_t* name);
  // The scroll offset of the host that an editor of level 1 counts in; the host's content
  // widget holds its children in content coordinates, so the offset is 0 on Qt.
  std::int32_t HostScrollX() { return 0; }
  std::int32_t HostScrollY() { return 0; }

 protected:
  void InitEditorByDefinitions();
  void DestroyPanel();
  // The span of the active children along one axis (their start and their size).
  std::int32_t ChildrenSpan(std::int32_t (TQRBEditorBase::*start)(),
                            std::int32_t (TQRBEditorBase::*size)());
  // Sets a factory entry found by its editor ID.
  void SetFactoryInfo(TFactoryInfo* info) { factoryInfo_ = info; }

  TQRBEditControllerBase* dataSource_ = nullptr;
  TQRBEditControllerBase* ownController_ = nullptr;
  bool ownControllerCreated_ = false;
  QWidget* parentControl_ = nullptr;
  TQRBEditorGUIFrame* guiFrame_ = nullptr;
  std::wstring propertyName_;
  bool inUpdate_ = false;
  bool active_ = false;
  std::wstring labelText_;
  std::int32_t labelAlignment_ = 0;
  std::uint32_t layoutFlags_ = 0;
  std::int32_t tag_ = -1;
  Bo_ns::IQRBPropertyManager* definition_ = nullptr;
  std::unique_ptr<TControlOptions> controlOptions_;
  bool enabled_ = true;
  std::deque<TQRBEditorBase*> children_;
  bool notOwnedByParent_ = false;
  TQRBEditorBase* parentEditor_ = nullptr;
  bool pickMode_ = false;
  std::int32_t level_ = 0;
  std::int8_t align_ = 0;
  std::int32_t index_ = -1;
  TFactoryInfo* factoryInfo_ = nullptr;
  std::int32_t margins_[4] = {0, 0, 0, 0};
  TQRBPanel* panel_ = nullptr;
  QLabel* label_ = nullptr;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  TEditorRect position_;
  // The code of a client-aligned editor came from its following sibling.
  bool alignFromNext_ = false;
};

// Splits a "Margins" text at commas into at most four integers; a text that is no number is 0.
void ParseMargins(const std::wstring& text, std::int32_t margins[4]);
// "jfRight" 1, "jfCenter" 2, anything else 0.
std::int32_t LabelAlignmentOf(const std::wstring& text);

}  // namespace Qrbobjedit
