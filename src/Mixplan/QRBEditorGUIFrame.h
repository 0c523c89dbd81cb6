#pragma once
// The GUI frames of an editor container: each holds one tree of property editors, builds it from
// the GUI definitions when first shown, decides which editors the selection allows, updates and
// lays out the tree on the container's host frame, keeps the host's scroll positions, remembers
// the focused editor and switches pick mode while Ctrl is held. TQRBEditorGUIFrame serves
// selections of several objects; TQRBEditorGUIFrameXML the objects of one XML-defined class.
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QRBData/ObjectsList.h"

class QWidget;

namespace Bo_ns {
class IQRBPropertyManager;
}

namespace Qrbobjedit {

class TQRBEditControllerBase;
class TQRBEditorBase;
class TQRBEditorContainer;
class TQRBEdit_EDGroup;

// One editor definition a GUI frame used.
struct TEdISInfo {
  Bo_ns::IQRBPropertyManager* definition = nullptr;
  std::int32_t count = 0;
  std::uint32_t edHash = 0;
  std::wstring className;
};

using TEdISInfoMap = std::map<std::uint32_t, TEdISInfo>;
using TEditorKeyMap = std::map<std::uint32_t, std::uint32_t>;
using TGroupIndexMap = std::map<std::uint32_t, std::int32_t>;

class TQRBEditorGUIFrame {
 public:
  TQRBEditorGUIFrame(TQRBEditorContainer* container, const std::wstring& guiDefName);
  TQRBEditorGUIFrame(const TQRBEditorGUIFrame&) = delete;
  TQRBEditorGUIFrame& operator=(const TQRBEditorGUIFrame&) = delete;
  // Virtual, so that the container deletes an XML frame through its base.
  virtual ~TQRBEditorGUIFrame();

  virtual bool SetKey(std::uint32_t key);
  virtual std::uint32_t GetKey();
  virtual void Deactivate();
  virtual void OnActivatedChanged();
  virtual void OnTimer();
  virtual bool SetPickModeAll(bool on);
  virtual bool SetGUIDefName(const std::wstring& name);
  virtual TQRBEditControllerBase* GetDataSource();
  virtual bool BuildEditorTree();
  virtual bool DoUpdate();

  bool Update(bool activate);
  void UpdateBounds();
  bool SetActivated(bool on, bool update);
  bool IsActivated() const { return activated_; }
  bool BuildIfNeeded();
  bool IsBuilt() const { return built_; }
  void StoreScrollBarPositions(bool flag);
  void RestoreScrollBarPositions(bool flag);
  void ShowInfoMessage(const std::wstring& propertyName);
  void HideInfoMessage();

  void AddFocusEntry(TQRBEditorBase* editor);
  bool RemoveFocusEntry(TQRBEditorBase* editor);
  void SetFocusedEditor(std::uint32_t uniqueID) { focusedEditorID_ = uniqueID; }
  std::uint32_t GetFocusedEditorID() const { return focusedEditorID_; }
  void RefocusEditor();
  TQRBEditorBase* FindFocusEntry(std::uint32_t uniqueID) const;

  TQRBEditorContainer* GetContainer() const { return container_; }
  TQRBEdit_EDGroup* GetRootEditor() const { return root_; }
  const std::wstring& GetGUIDefName() const { return guiDefName_; }
  std::deque<TQRBEdit_EDGroup*>& GetGroups() { return groups_; }
  std::vector<QWidget*>& GetGroupPanels() { return groupPanels_; }
  std::deque<TEdISInfo>& GetEditorInfos() { return editorInfos_; }
  std::uint32_t GetCommonDefKey() const { return commonDefKey_; }
  std::uint32_t GetPropsKey() const { return propsKey_; }
  Bo_ns::TObjectsList& GetRequestedProperties() { return requested_; }
  std::int32_t GetSavedScrollX() const { return savedX_; }
  std::int32_t GetSavedScrollY() const { return savedY_; }
  void SetSavedScroll(std::int32_t x, std::int32_t y) {
    savedX_ = x;
    savedY_ = y;
  }
  bool IsPickArmed() const { return ctrlDeadline_.has_value(); }
  // The Ctrl key's state and the clock the pick timer reads; tests set their own.
  std::function<bool()> ctrlDown;
  std::function<std::chrono::steady_clock::time_point()> now;

  // ---- tree building
  TQRBEdit_EDGroup* CreateGroupEditor(TQRBEditorBase* parent, std::int32_t kind,
                                      Bo_ns::IQRBPropertyManager* definition, std::int32_t tag,
                                      QWidget* parentControl, const std::wstring& label);
  TQRBEditorBase* CreateEditorFromDef(std::uint32_t hash, QWidget* parentControl);
  void BuildEditors(TQRBEditorBase* root, const std::wstring& className,
                    const std::wstring& guiDefName, TGroupIndexMap* groupMap,
                    TEdISInfoMap* commonMap, TEditorKeyMap* keyMap);
  void DestroyTree();

 protected:
  // The root with the info editor as its first child.
  void MakeRoot();

  std::wstring guiDefName_;
  TQRBEdit_EDGroup* root_ = nullptr;
  std::uint32_t propsKey_ = 0;
  Bo_ns::TObjectsList requested_{this, L"EDC_PropsReq"};
  std::uint32_t key_ = 0;
  std::vector<QWidget*> groupPanels_;
  std::deque<TQRBEdit_EDGroup*> groups_;
  std::map<std::uint32_t, TQRBEditorBase*> editorsByID_;
  std::deque<TEdISInfo> editorInfos_;
  TQRBEditorContainer* container_ = nullptr;
  bool built_ = false;
  bool inUpdate_ = false;
  bool inBoundsUpdate_ = false;
  bool activated_ = false;
  std::uint32_t commonDefKey_ = 0;
  std::optional<std::chrono::steady_clock::time_point> ctrlDeadline_;
  std::unique_ptr<QTimer> timer_;
  std::int32_t savedX_ = 0;
  std::int32_t savedY_ = 0;
  std::uint32_t focusedEditorID_ = 0;
};

class TQRBEditorGUIFrameXML : public TQRBEditorGUIFrame {
 public:
  TQRBEditorGUIFrameXML(TQRBEditorContainer* container, const std::wstring& className,
                        const std::wstring& guiDefName, TQRBEditControllerBase* dataSourceOverride);
  ~TQRBEditorGUIFrameXML() override;

  bool SetKey(std::uint32_t key) override;
  std::uint32_t GetKey() override { return key_; }
  void OnActivatedChanged() override {}
  bool SetGUIDefName(const std::wstring&) override { return false; }
  TQRBEditControllerBase* GetDataSource() override;
  bool BuildEditorTree() override;
  const std::wstring& GetClassName() const { return className_; }

 private:
  std::wstring className_;
  TQRBEditControllerBase* dataSourceOverride_ = nullptr;
};

// CRC-32 over a text's UTF-16LE bytes; 0 for an empty text.
std::uint32_t TextKey(const std::wstring& text);

}  // namespace Qrbobjedit
