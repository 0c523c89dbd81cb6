#pragma once
// TQRBEdit_EDGroup: a node of an editor tree. The root (kind 1) is inline: its children sit
// directly on the host's surface; a group box (kind 2) and a panel (kind 3) lay their children
// out in a client control of their own; the factory's plain kind is 0.
#include <string>

#include "Mixplan/QRBEditorBase.h"

class QGroupBox;

namespace Qrbobjedit {

class TQRBClassDocInfo;

inline constexpr std::int32_t kGroupPlain = 0;
inline constexpr std::int32_t kGroupRoot = 1;
inline constexpr std::int32_t kGroupBox = 2;
inline constexpr std::int32_t kGroupPanel = 3;

class TQRBEdit_EDGroup : public TQRBEditorBase {
 public:
  TQRBEdit_EDGroup(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                   TQRBEditControllerBase* dataSource, std::int32_t kind);
  ~TQRBEdit_EDGroup() override;

  bool IsPropertyAvailable(const std::wstring&, Bo_ns::TObjectsList*) override { return true; }
  bool IsVisibleByDef(Bo_ns::TObjectsList* properties) override;
  bool CanActivate() override { return !children_.empty(); }
  void DoBeginUpdate() override;
  void DoEndUpdate() override;
  void DoUpdate() override {}
  void DoUpdateEmpty() override {}
  bool InitFactoryInfo() override;
  QWidget* GetPanel() override;
  void DescribeDefParams() override;
  void ReadDefParams(Bo_ns::TObjectsList* assigned) override;
  std::wstring GetDefinitionInfo() override;
  std::int32_t CalcHeight() override;
  std::int32_t CalcWidth() override;
  std::int32_t GetInnerWidth() override;
  void ApplyDefaultSize() override;
  QWidget* GetControl() override;
  void Activate() override;
  void ApplyParentControl() override;
  bool IsInline() override { return kind_ == kGroupRoot; }

  std::int32_t GetKind() const { return kind_; }
  const wchar_t* GetKindName() const;
  std::int32_t GetGroupIndex() const { return groupIndex_; }
  void SetGroupIndex(std::int32_t index) { groupIndex_ = index; }
  QGroupBox* GetGroupBox() const { return groupBox_; }
  QWidget* GetClientControl() const { return client_; }
  // The grey bar of a group with "ShowHeader" and the panel of its editors below it; without
  // a header the group's panel is the one the base places.
  QWidget* GetHeader() const { return header_; }
  QWidget* GetGroupPanel() const { return groupPanel_ ? groupPanel_ : panel_; }
  bool IsCollapsed() const { return collapsed_; }
  // What a click on the header does: shows or hides the editors and lays the tree out again.
  void ToggleCollapsed();

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  QWidget* client_ = nullptr;
  QWidget* header_ = nullptr;
  QWidget* groupPanel_ = nullptr;
  QGroupBox* groupBox_ = nullptr;
  std::int32_t kind_ = kGroupPlain;
  std::int32_t groupIndex_ = -1;
  bool showHeader_ = false;
  bool collapsed_ = false;
};

}  // namespace Qrbobjedit
