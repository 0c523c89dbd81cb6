/*
 * Builds the tree of property editors for the selected objects from their GUI definitions and
 * keeps it laid out inside the container's scroll area. Update drives the work: it builds the tree
 * when built_ is false, works out the properties the selected objects share, and hands them to
 * DoUpdate, which activates, lays out and sizes the tree or shows an info message instead. The
 * base frame builds the definitions common to the selected classes, while the XML frame builds
 * those of one fixed class. Keys kept between calls (commonDefKey_, propsKey_) tell whether the
 * tree or the property list has to be replaced.
 */
#include "Mixplan/QRBEditorGUIFrame.h"

#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <set>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/QRBEditGroup.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyListing.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/XMLClassDef.h"
#include "QRBData/XMLDefined.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/EditorContainerProvider.h"

namespace Qrbobjedit {

namespace {

// The comparison is on upper-cased text, so "GroupBox" and "GROUPBOX" both count as groups.
bool IsGroupControl(const std::wstring& control) {
  const std::wstring upper = Platform::ToUpper(control);
  return upper == L"GROUPBOX" || upper == L"PANEL";
}

// Null at either step gives null; the callers then go on with an empty definition list.
Bo_ns::IQRBXMLDefinitionProvider* DefinitionSource(TQRBEditorContainer* container) {
  Qrbapp::IQRBEditorContainerProvider* provider = container ? container->GetProvider() : nullptr;
  return provider ? provider->GetDefinitionSource() : nullptr;
}

}  // namespace

// Empty text gives 0, which BuildEditorTree uses as the key for "no common definition". The
// checksum runs over UTF-16LE bytes, so it does not depend on the width of wchar_t.
std::uint32_t TextKey(const std::wstring& text) {
  if (text.empty()) return 0;
  const std::string bytes = Platform::ToUtf16LE(text);
  return Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
}

// ---- TQRBEditorGUIFrame

TQRBEditorGUIFrame::TQRBEditorGUIFrame(TQRBEditorContainer* container, const std::wstring& guiDefName)
    : guiDefName_(guiDefName), container_(container) {
  // OnTimer reads the keyboard and the clock through these two callables. An empty ctrlDown counts
  // as "not pressed", but now has to be set.
  ctrlDown = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); };
  now = [] { return std::chrono::steady_clock::now(); };
  timer_ = std::make_unique<QTimer>();
  timer_->setInterval(100);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { OnTimer(); });
  timer_->start();
}

TQRBEditorGUIFrame::~TQRBEditorGUIFrame() {
  // The timer goes first, because its handler holds this frame and walks the editors. The tree is
  // destroyed here in the body while editorsByID_ still exists, as dying editors take themselves
  // out of that map.
  timer_.reset();
  DestroyTree();
}

// The base frame refuses a key from outside; its own comes from GetKey.
bool TQRBEditorGUIFrame::SetKey(std::uint32_t) { return false; }

// Zero marks a key that has not been taken yet. On a 64-bit platform just the lower 32 bits of the
// address remain.
std::uint32_t TQRBEditorGUIFrame::GetKey() {
  // The frame's own identity, taken once.
  if (key_ == 0) key_ = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this));
  return key_;
}

// The scroll positions are read while the tree is still active, so that a later restore can bring
// the view back to them.
void TQRBEditorGUIFrame::Deactivate() {
  HideInfoMessage();
  if (root_) {
    StoreScrollBarPositions(true);
    root_->SetActive(false);
  }
}

// Activation marks the tree as not built, so the next Update goes through BuildIfNeeded again;
// BuildEditorTree may still keep the existing tree if its key is unchanged. Deactivation hides the
// root and destroys nothing.
void TQRBEditorGUIFrame::OnActivatedChanged() {
  if (activated_) built_ = false;
  else if (root_) root_->SetActive(false);
}

// Switches pick mode on after Ctrl has been held for a while and off at the first tick without it.
// The first tick with Ctrl down just sets the deadline: pressed before the tick at 0 ms, the
// deadline is 100 ms, and the first tick at or after that turns the mode on.
void TQRBEditorGUIFrame::OnTimer() {
  const bool down = ctrlDown && ctrlDown();
  if (!down) {
    // Dropping the deadline makes the next press wait its full time again.
    ctrlDeadline_.reset();
    SetPickModeAll(false);
    return;
  }
  if (!ctrlDeadline_) {
    ctrlDeadline_ = now() + std::chrono::milliseconds(100);
    return;
  }
  if (now() >= *ctrlDeadline_) SetPickModeAll(true);
}

bool TQRBEditorGUIFrame::SetPickModeAll(bool on) {
  // Reaches the editors entered through AddFocusEntry, not the tree as such.
  for (auto& entry : editorsByID_) entry.second->SetPickMode(on);
  return true;
}

// Just marks the tree as not built; the rebuild is left to the next Update of an activated frame.
bool TQRBEditorGUIFrame::SetGUIDefName(const std::wstring& name) {
  if (name == guiDefName_) return false;
  guiDefName_ = name;
  built_ = false;
  return true;
}

TQRBEditControllerBase* TQRBEditorGUIFrame::GetDataSource() {
  return container_ ? container_->GetDataSource() : nullptr;
}

// Overwrites root_ without deleting it, so a caller must have removed the earlier tree. The
// container's info editor is hung under the new root, which has to exist first because its control
// becomes the info editor's parent control.
void TQRBEditorGUIFrame::MakeRoot() {
  TQRBEditorBase* info = container_ ? container_->GetInfoEditor() : nullptr;
  if (info) info->SetAlign(0);
  root_ = CreateGroupEditor(nullptr, kGroupRoot, nullptr, -1,
                            container_ ? container_->GetHostContent() : nullptr, L"Property Root Group");
  if (info) {
    info->SetParentControl(root_->GetControl());
    root_->AddChildEditor(info);
  }
}

// Finds the definitions that all selected classes share and rebuilds the tree if that set has
// changed. With nothing selected the key falls back to 0 and an existing root stays.
bool TQRBEditorGUIFrame::BuildEditorTree() {
  TQRBEditControllerBase* source = GetDataSource();
  if (!source || source->GetSelectedCount() == 0) {
    commonDefKey_ = 0;
    editorInfos_.clear();
    return true;
  }
  // The set drops duplicates and sorts: ten objects of one class ask for its definitions once, and
  // the order of the selection does not affect the order of the classes. Objects that are not
  // XML-defined add no name.
  std::set<std::wstring> classNames;
  Bo_ns::TObjectsList& selected = source->GetSelectedList();
  for (std::uint32_t i = 0; i < selected.Count(); ++i)
    if (auto* xml = dynamic_cast<Bo_ns::IQRBXMLDefined*>(selected.GetItem(i).TryGetEditObject()))
      classNames.insert(xml->GetClassDefName(false));
  Bo_ns::IQRBXMLDefinitionProvider* definitions = DefinitionSource(container_);
  TEdISInfoMap common;
  for (const std::wstring& className : classNames) {
    Bo_ns::TObjectsList list(this, L"_FRM_GuiDefs");
    if (definitions) definitions->ListGUIFrameControls(className, guiDefName_, &list);
    for (std::uint32_t i = 0; i < list.Count(); ++i) {
      auto* definition = dynamic_cast<Bo_ns::IQRBPropertyManager*>(list.GetItem(i).GetQRBClass());
      // Groups are left out of the comparison, since they hold no property of their own to share;
      // BuildEditors creates them without asking the common map.
      if (!definition || IsGroupControl(definition->GetPropertyText(L"Control", nullptr, L""))) continue;
      const std::uint32_t hash = definition->GetPropertyUInt32(L"EDHash");
      TEdISInfo& entry = common[hash];
      entry.definition = definition;
      if (entry.count++ == 0) {
        entry.edHash = hash;
        entry.className = className;
      }
    }
  }
  std::wstring keyText;
  for (auto it = common.begin(); it != common.end();) {
    // A definition stays if its count equals the number of classes. With two classes, a hash
    // listed once by each reaches 2 and stays; a hash listed by one of them stops at 1 and is
    // erased.
    if (it->second.count != static_cast<std::int32_t>(classNames.size())) {
      it = common.erase(it);
    } else {
      // The underscores on both sides keep the numbers apart: hashes 1 and 23 give "_1__23_",
      // while 12 and 3 give "_12__3_". Nothing in common leaves the text empty and the key 0.
      keyText += Platform::FormatW(L"_%u_", it->first);
      ++it;
    }
  }
  const std::uint32_t key = TextKey(keyText);
  // An unchanged key keeps the existing editors, which saves a rebuild when the selection moves
  // between objects with the same common definitions.
  if (key != commonDefKey_ || !root_) {
    commonDefKey_ = key;
    editorInfos_.clear();
    if (root_) {
      root_->SetActive(false);
      delete root_;
      root_ = nullptr;
    }
    MakeRoot();
    TGroupIndexMap groupMap;
    TEditorKeyMap keyMap;
    // The three maps are shared by all classes of this build, so what an earlier class has created
    // is not created again for a later one.
    for (const std::wstring& className : classNames)
      BuildEditors(root_, className, guiDefName_, &groupMap, &common, &keyMap);
  }
  if (key == 0) editorInfos_.clear();
  return true;
}

// Creates the groups and editors of one class under root, in list order. commonMap limits the
// editors to shared definitions, keyMap stops repeats, and groupMap lets a later class find the
// groups of an earlier one. Each may be null, which switches that filter off.
void TQRBEditorGUIFrame::BuildEditors(TQRBEditorBase* root, const std::wstring& className,
                                      const std::wstring& guiDefName, TGroupIndexMap* groupMap,
                                      TEdISInfoMap* commonMap, TEditorKeyMap* keyMap) {
  Bo_ns::IQRBXMLDefinitionProvider* definitions = DefinitionSource(container_);
  Bo_ns::TObjectsList list(this, L"_ED_GuiDefs");
  if (definitions) definitions->ListGUIFrameControls(className, guiDefName, &list);
  if (list.Count() == 0) return;
  // Maps this class's definition IDs to indexes in groups_; it is what "Parent" is looked up in.
  TGroupIndexMap local;
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    const Bo_ns::TListObject& item = list.GetItem(i);
    auto* definition = dynamic_cast<Bo_ns::IQRBPropertyManager*>(item.GetQRBClass());
    if (!definition) continue;
    const auto definitionID = static_cast<std::uint32_t>(item.GetValue());
    const std::wstring control = definition->GetPropertyText(L"Control", nullptr, L"");
    const std::wstring label = definition->GetPropertyText(L"Label", nullptr, L"");
    const std::uint32_t parentID = definition->GetPropertyUInt32(L"Parent");
    const bool group = IsGroupControl(control);
    TQRBEditorBase* parent = root;
    // A group must be listed before its children. A parent ID that is not yet known, or whose
    // index is out of range, leaves the item directly under root.
    auto localParent = local.find(parentID);
    if (localParent != local.end() && localParent->second >= 0 &&
        static_cast<std::size_t>(localParent->second) < groups_.size())
      parent = groups_[static_cast<std::size_t>(localParent->second)];
    const std::uint32_t hash = definition->GetPropertyUInt32(L"EDHash");
    const std::uint32_t childID = definition->GetPropertyUInt32(L"ChildID");
    const std::uint32_t parentHash = parent->GetDefinition() ? parent->GetDefinition()->GetPropertyUInt32(L"EDHash") : 0;
    // The key covers the place as well as the definition: hash 5 under a parent with hash 9 and
    // child ID 2 gives the text "5_9_2", so the same definition under another parent gets another
    // key.
    const std::uint32_t editorKey = TextKey(Platform::FormatW(L"%u_%u_%u", hash, parentHash, childID));
    QWidget* parentControl = parent->GetControl();
    const std::int32_t tag = parent->GetTag();
    bool ok = true;
    bool commonTaken = false;
    if (commonMap && !group) {
      ok = commonMap->count(hash) != 0;
      commonTaken = ok;
    }
    if (ok && keyMap && keyMap->count(editorKey)) ok = false;
    if (group && ok) {
      TQRBEdit_EDGroup* made = CreateGroupEditor(parent, Platform::ToUpper(control) == L"GROUPBOX" ? kGroupBox : kGroupPanel,
                                                 definition, tag, parentControl, label);
      if (groupMap) (*groupMap)[definitionID] = made->GetGroupIndex();
      local[definitionID] = made->GetGroupIndex();
    } else if (group && keyMap && groupMap) {
      // The same group of an earlier class takes this class's definitions.
      auto earlier = keyMap->find(editorKey);
      // Example: class A's group with ID 7 got index 2. Class B lists the same group as ID 12,
      // with an equal editor key. keyMap leads from the key to 7 and groupMap from 7 to 2, so
      // local[12] becomes 2 and B's controls with parent 12 land in A's group.
      if (earlier != keyMap->end()) {
        auto index = groupMap->find(earlier->second);
        if (index != groupMap->end()) local[definitionID] = index->second;
      }
    } else if (!group && ok) {
      TEdISInfo info;
      info.definition = definition;
      info.edHash = hash;
      info.className = className;
      // The entry has to be in the list before CreateEditorFromDef runs, because that method finds
      // the definition there by its hash.
      editorInfos_.push_back(info);
      if (TQRBEditorBase* editor = CreateEditorFromDef(hash, parentControl)) {
        parent->AddChildEditor(editor);
        editor->SetTag(tag);
        editor->SetDefinition(definition);
      }
    }
    if (ok && keyMap) (*keyMap)[editorKey] = definitionID;
    // Taking the hash out means a later item with the same hash fails the common test above, even
    // if its parent or child ID gives it a different editor key.
    if (commonTaken && ok) commonMap->erase(hash);
  }
}

// The root is made here too, with neither parent nor definition; BuildEditors therefore treats a
// parent without a definition as hash 0.
TQRBEdit_EDGroup* TQRBEditorGUIFrame::CreateGroupEditor(TQRBEditorBase* parent, std::int32_t kind,
                                                        Bo_ns::IQRBPropertyManager* definition,
                                                        std::int32_t tag, QWidget* parentControl,
                                                        const std::wstring& label) {
  auto* group = new TQRBEdit_EDGroup(this, parentControl, GetDataSource(), kind);
  if (parent) parent->AddChildEditor(group);
  group->SetTag(tag);
  group->SetLabel(label);
  group->SetDefinition(definition);
  return group;
}

// Looks up the first entry with this hash and creates the editor its "Control" names. An unknown
// hash gives null; an editor type that cannot be created gives a read-only line whose caption
// names the type, class and property.
TQRBEditorBase* TQRBEditorGUIFrame::CreateEditorFromDef(std::uint32_t hash, QWidget* parentControl) {
  const TEdISInfo* info = nullptr;
  for (const TEdISInfo& entry : editorInfos_)
    if (entry.edHash == hash) {
      info = &entry;
      break;
    }
  if (!info || !info->definition) return nullptr;
  const std::wstring label = info->definition->GetPropertyText(L"Label", nullptr, L"");
  const std::wstring type = info->definition->GetPropertyText(L"Control", nullptr, L"");
  const std::wstring property = info->definition->GetPropertyText(L"Property", nullptr, L"");
  QWidget* control = parentControl ? parentControl : (container_ ? container_->GetHostContent() : nullptr);
  TQRBEditorBase* editor = CreateEditor(type, this, control, GetDataSource(), property);
  std::wstring caption = label;
  if (!editor) {
    // Without a data source the line shows only its label: the editor type is not built.
    editor = CreateEditor(L"StringRO", this, control, nullptr, property);
    caption = L"EditorType-\"" + type + L"\" NOT found  for Type-\"" + info->className +
              L"\" property-\"" + property + L"\"";
  }
  if (editor) editor->SetLabel(caption);
  return editor;
}

void TQRBEditorGUIFrame::DestroyTree() {
  built_ = false;
  requested_.Clear();
  if (!root_) return;
  root_->SetActive(false);
  // The info editor belongs to the container; it is only unlinked.
  delete root_;
  root_ = nullptr;
}

// built_ is set even when nothing is selected and no tree is made, so a true built_ does not
// promise a root_; DoUpdate and UpdateBounds test root_ themselves.
bool TQRBEditorGUIFrame::BuildIfNeeded() {
  if (!built_) {
    built_ = true;
    TQRBEditControllerBase* source = GetDataSource();
    if (source && source->GetSelectedCount() > 0) built_ = BuildEditorTree();
  }
  return built_;
}

bool TQRBEditorGUIFrame::SetActivated(bool on, bool update) {
  if (on == activated_) return false;
  activated_ = on;
  OnActivatedChanged();
  if (update) Update(false);
  return true;
}

// Brings the frame in line with the selection; a call made while one is running returns false at
// once. The result is true when there was nothing to refuse, and otherwise that of DoUpdate.
bool TQRBEditorGUIFrame::Update(bool activate) {
  if (inUpdate_) return false;
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditorGUIFrame::Update");
  inUpdate_ = true;
  bool keyChanged = false;
  struct Closing {
    TQRBEditorGUIFrame& frame;
    bool& keyChanged;
    // Runs on whichever way Update is left. The flag is cleared last, so that showing the host,
    // scrolling or moving the focus cannot start a nested Update.
    ~Closing() {
      if (keyChanged && frame.container_ && frame.container_->GetHostFrame())
        frame.container_->GetHostFrame()->setVisible(true);
      if (frame.activated_) frame.RestoreScrollBarPositions(true);
      frame.RefocusEditor();
      frame.inUpdate_ = false;
    }
  } closing{*this, keyChanged};
  if (activated_) StoreScrollBarPositions(true);
  // Activation clears built_, so it must come before the build test below. It passes false because
  // an Update from inside this one would be turned away.
  if (activate && !activated_) SetActivated(true, false);
  if (!built_ && activated_) BuildIfNeeded();
  bool result = false;
  if (built_) {
    HideInfoMessage();
    result = true;
    TQRBEditControllerBase* source = GetDataSource();
    if (source && source->GetSelectedCount() > 0 && activated_) {
      if (QScrollArea* host = container_ ? container_->GetHostFrame() : nullptr) {
        host->setEnabled(true);
      }
      Bo_ns::TObjectsList objects(this, L"_IS_ObjS");
      source->ResolveListObjects(source->GetSelectedList(), objects);
      Bo_ns::TObjectsList properties(this, L"_IS_Props");
      const std::uint32_t key = Bo_ns::CommonProperties(objects, properties);
      if (key != 0) {
        // The property list is replaced only when its key differs from the last one. The tree is
        // hidden first, as it still shows the editors of the old list; DoUpdate then activates it
        // for the new one.
        if (key != propsKey_) {
          Deactivate();
          propsKey_ = key;
          requested_.Assign(properties);
          keyChanged = true;
        }
        if (requested_.Count() != 0) result = DoUpdate();
        else ShowInfoMessage(L"LabelNoProps");
      }
    } else {
      Deactivate();
    }
  }
  return result;
}

// Offers the requested properties to the root, which decides whether there is something to show.
// If it refuses, or there is no root, the info message takes the place of the layout.
bool TQRBEditorGUIFrame::DoUpdate() {
  const std::wstring traceName =
      Platform::FormatW(L"%s(%s)", L"TQRBEditorGUIFrame::DoUpdate", guiDefName_.c_str());
  Qrbinfo_ns::TQRBFI trace(traceName.c_str());
  const bool allowed = root_ && root_->ActivateIfAllowed(&requested_);
  if (allowed) {
    Qrbinfo_ns::TFunctionProf profile(L"TQRBEditorGUIFrame::DoUpdate", this, 0, true);
    root_->ResetLayout();
    root_->Update();
    profile.AddCheckpoint(L"FRootED->Update()", false);
    if (QWidget* content = container_ ? container_->GetHostContent() : nullptr) {
      const std::int32_t height = root_->IsActive() ? root_->CalcHeight() : 0;
      // The content is at least as wide as the visible area: with a client width of 300, a tree
      // 180 wide gives 300 and one 420 wide gives 420.
      content->resize(std::max(container_->GetHostClientWidth(), root_->CalcWidth()), height);
    }
    // Comes after the resize, because a Qt scroll bar clamps its value to its current range, and
    // that range follows the content size.
    RestoreScrollBarPositions(true);
    root_->EndUpdate();
    profile.AddCheckpoint(L"FRootED->EndUpdate()", false);
  } else {
    ShowInfoMessage(L"LabelNoPropsEd");
  }
  return allowed;
}

// Lays the existing tree out again without looking at the selection or choosing editors anew. It
// does nothing during an Update, which does its own layout, or while already running.
void TQRBEditorGUIFrame::UpdateBounds() {
  if (inBoundsUpdate_ || inUpdate_ || !root_) return;
  inBoundsUpdate_ = true;
  {
    Qrbinfo_ns::TFunctionProf profile(L"TQRBEditorGUIFrame::UpdateBounds", this, 0, true);
    struct Closing {
      bool& flag;
      Qrbinfo_ns::TFunctionProf& profile;
      // Declared after profile, so it runs while profile still exists and can take the last
      // checkpoint.
      ~Closing() {
        profile.AddCheckpoint(L"FRootED->Parent->EnableAlign()", false);
        flag = false;
      }
    } closing{inBoundsUpdate_, profile};
    profile.AddCheckpoint(L"FRootED->Parent->DisableAlign()", false);
    if (activated_) StoreScrollBarPositions(true);
    root_->ResetLayout();
    profile.AddCheckpoint(L"FRootED->ResetLayout()", false);
    root_->Update();
    profile.AddCheckpoint(L"FRootED->Update()", false);
    if (QWidget* content = container_ ? container_->GetHostContent() : nullptr)
      content->resize(std::max(container_->GetHostClientWidth(), root_->CalcWidth()),
                      root_->IsActive() ? root_->CalcHeight() : 0);
    if (activated_) RestoreScrollBarPositions(true);
    profile.AddCheckpoint(L"RestoreScrollBarPositions(Activated)", false);
    root_->EndUpdate();
    profile.AddCheckpoint(L"FRootED->EndUpdate()", false);
    // Passes the new size on to the enclosing container. inBoundsUpdate_ is still set, so a call
    // that comes back to this frame from there returns at once.
    if (container_ && container_->GetParentContainer())
      container_->GetParentContainer()->RequestUpdateBounds(container_);
  }
  // Stands outside the block so that the profile has ended before the flush.
  Qrbinfo_ns::InfoFormatter().Flush();
}

void TQRBEditorGUIFrame::StoreScrollBarPositions(bool flag) {
  QScrollArea* host = flag && container_ ? container_->GetHostFrame() : nullptr;
  if (!host || !root_) return;
  savedX_ = host->horizontalScrollBar()->value();
  savedY_ = host->verticalScrollBar()->value();
}

// A saved position of 0 is not written back; the bar then keeps the value it has.
void TQRBEditorGUIFrame::RestoreScrollBarPositions(bool flag) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditorGUIFrame::RestoreScrollBarPositions");
  QScrollArea* host = flag && container_ ? container_->GetHostFrame() : nullptr;
  if (!host || !root_) return;
  if (savedX_ != 0) host->horizontalScrollBar()->setValue(savedX_);
  if (savedY_ != 0) host->verticalScrollBar()->setValue(savedY_);
}

// The info editor gets its own layout pass, because the branches of Update and DoUpdate that call
// this do not update the root.
void TQRBEditorGUIFrame::ShowInfoMessage(const std::wstring& propertyName) {
  TQRBEditorBase* info = container_ ? container_->GetInfoEditor() : nullptr;
  if (!info) return;
  info->SetAlign(0);
  info->SetProperty(propertyName);
  info->SetActive(true);
  info->ResetLayout();
  info->Update();
  info->EndUpdate();
}

void TQRBEditorGUIFrame::HideInfoMessage() {
  if (TQRBEditorBase* info = container_ ? container_->GetInfoEditor() : nullptr) info->SetActive(false);
}

// A second editor with the same unique ID replaces the first in the map.
void TQRBEditorGUIFrame::AddFocusEntry(TQRBEditorBase* editor) {
  if (editor) editorsByID_[editor->GetUniqueID()] = editor;
}

bool TQRBEditorGUIFrame::RemoveFocusEntry(TQRBEditorBase* editor) {
  // Found by the editor itself: an editor leaves while it is destroyed, when its definition
  // (and so its unique ID) may already be gone with the database at shut-down.
  if (!editor) return false;
  // An editor that was replaced under its ID finds no entry here, and the entry of its successor
  // stays.
  for (auto entry = editorsByID_.begin(); entry != editorsByID_.end(); ++entry)
    if (entry->second == editor) {
      editorsByID_.erase(entry);
      return true;
    }
  return false;
}

TQRBEditorBase* TQRBEditorGUIFrame::FindFocusEntry(std::uint32_t uniqueID) const {
  auto found = editorsByID_.find(uniqueID);
  return found == editorsByID_.end() ? nullptr : found->second;
}

// The focus is remembered as an ID, not a pointer, so after a rebuild the new editor with the same
// ID receives it. If no editor has that ID, the focus is left alone.
void TQRBEditorGUIFrame::RefocusEditor() {
  if (TQRBEditorBase* editor = FindFocusEntry(focusedEditorID_)) editor->FocusControl();
}

// ---- TQRBEditorGUIFrameXML

TQRBEditorGUIFrameXML::TQRBEditorGUIFrameXML(TQRBEditorContainer* container,
                                             const std::wstring& className,
                                             const std::wstring& guiDefName,
                                             TQRBEditControllerBase* dataSourceOverride)
    : TQRBEditorGUIFrame(container, guiDefName),
      className_(Platform::ToUpper(className)),
      dataSourceOverride_(dataSourceOverride) {}

TQRBEditorGUIFrameXML::~TQRBEditorGUIFrameXML() = default;

// Returns true only if the key has changed.
bool TQRBEditorGUIFrameXML::SetKey(std::uint32_t key) {
  if (key == key_) return false;
  key_ = key;
  return true;
}

// A source given at construction takes precedence over the container's.
TQRBEditControllerBase* TQRBEditorGUIFrameXML::GetDataSource() {
  return dataSourceOverride_ ? dataSourceOverride_ : TQRBEditorGUIFrame::GetDataSource();
}

// The class is fixed, so an existing tree is kept whatever is selected. The null maps switch off
// the common and repeat filters: each definition of the class is built.
bool TQRBEditorGUIFrameXML::BuildEditorTree() {
  if (root_) return true;
  MakeRoot();
  BuildEditors(root_, className_, guiDefName_, nullptr, nullptr, nullptr);
  // Groups that hold nothing are dropped from the tree.
  for (std::size_t i = groups_.size(); i-- > 0;) {
    TQRBEdit_EDGroup* group = groups_[i];
    if (group->CanActivate()) continue;
    if (TQRBEditorBase* parent = group->GetParentEditor()) parent->RemoveChildEditor(group);
    else delete group;
  }
  return true;
}

}  // namespace Qrbobjedit
