#pragma once
// TQRBEditorContainer: shows the property editors of whatever its controller (the data source)
// has selected. As a slave of that controller it hears of selection, context and GUI changes,
// chooses a GUI frame for the selection and lets the frame build and update its editor tree on
// a scrolling host frame. Messages in place of editors go through an info object, a controller
// over it and a read-only text editor.
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerIntf.h"

class QScrollArea;
class QWidget;

namespace Bo_ns {
class IBlockObject;
}

namespace Qrbapp {
class IQRBEditorContainerProvider;
}

namespace Qrbobjedit {

class TQRBEditControllerBase;
class TQRBEditorBase;
class TQRBEditorGUIFrame;
class TQRBEditorGUIFrameXML;

inline constexpr const wchar_t* kGenericGUIFrame = L"GENERIC_GUI_FRAME";
inline constexpr const wchar_t* kInfoClassName = L"TEditorContainerInfo";
inline constexpr std::uint32_t kEditorContainerReasons = 0x427;
// Info options.
inline constexpr std::uint32_t kInfoNoSelection = 1;
inline constexpr std::uint32_t kInfoNoElements = 2;

class TQRBEditorContainer : public IQRBEditControllerSlave {
 public:
  using TContainerEvent = std::function<void(TQRBEditorContainer*)>;
  // Called with the container and its host slot; the host it puts there is used.
  using THostMakingEvent = std::function<void(TQRBEditorContainer*, QScrollArea*& host)>;

  TQRBEditorContainer(std::uint32_t infoControllerKind, QWidget* parentControl,
                      TQRBEditControllerBase* dataSource,
                      Qrbapp::IQRBEditorContainerProvider* provider,
                      THostMakingEvent hostMaking = nullptr);
  TQRBEditorContainer(const TQRBEditorContainer&) = delete;
  TQRBEditorContainer& operator=(const TQRBEditorContainer&) = delete;
  virtual ~TQRBEditorContainer();

  bool SetDataSource(TQRBEditControllerBase* controller);
  TQRBEditControllerBase* GetDataSource() const { return dataSource_; }
  bool SetParentControl(QWidget* control);
  QWidget* GetParentControl() const { return parentControl_; }
  bool SetActive(bool on);
  bool IsActive() const { return active_; }
  void SetGUIDefName(const std::wstring& name);
  const std::wstring& GetGUIDefName() const { return guiDefName_; }
  void Clear();
  void ClearFrames();
  bool Setup();
  bool Update();
  void DataSource_HandleSelect();
  bool IsSameFrame();
  bool IsSetUp() const { return setUp_; }

  QScrollArea* GetHostFrame() const { return host_; }
  // The surface the editors are placed on.
  QWidget* GetHostContent() const;
  std::int32_t GetHostClientWidth() const;
  std::int32_t GetContentHeight();
  std::int32_t GetContentWidth();
  std::wstring GetName();
  bool SetParentContainer(TQRBEditorContainer* container);
  TQRBEditorContainer* GetParentContainer() const { return parentContainer_; }
  void RequestUpdateBounds(TQRBEditorContainer* origin);
  bool SetInfoOption(std::uint32_t mask, bool on);
  std::uint32_t GetInfoOptions() const { return infoOptions_; }
  Qrbapp::IQRBEditorContainerProvider* GetProvider() const { return provider_; }

  TContainerEvent OnBeforeUpdate;
  TContainerEvent OnAfterUpdate;
  // The class whose GUI definitions show a selected object that has no XML definition; empty
  // (or unset) shows none.
  std::function<std::wstring(Bo_ns::IBlockObject*)> OnClassNameOf;

  // ---- slave
  std::uint32_t GetUpdateMask() const { return kEditorContainerReasons; }
  std::uint32_t GetUpdateReasons(TQRBEditControllerBase* master, std::uint32_t actionID) override;
  void OnUpdate(TQRBEditControllerBase* master, std::uint32_t reason) override;
  void RemoveFromMaster(TQRBEditControllerBase* master) override;

  // ---- for the GUI frames
  TQRBEditorBase* GetInfoEditor();
  void ShowInfo(const std::wstring& text);
  TQRBEditorGUIFrameXML* GetXMLFrame(const std::wstring& className, const std::wstring& guiDefName,
                                     TQRBEditControllerBase* dataSourceOverride);
  TQRBEditorGUIFrame* GetGenericFrame();
  TQRBEditorGUIFrameXML* GetInfoFrame();
  TQRBEditorGUIFrame* FindFrame(std::uint32_t key) const;
  TQRBEditorGUIFrame* GetCurrentFrame() const { return FindFrame(currentKey_); }
  std::uint32_t GetCurrentKey() const { return currentKey_; }
  Bo_ns::IBlockObject* GetInfoObject() const { return infoObject_; }
  TQRBEditControllerBase* GetInfoController() const { return infoController_; }
  std::size_t GetFrameCount() const { return frames_.size(); }

 private:
  void SetupHostFrame();
  // Whether an enclosing container shows the frame of this class that this one would show.
  bool ShownAbove(const std::wstring& className) const;
  void EnsureInfoObjects();
  void ReleaseInfoObject();
  void DeactivateFrame(TQRBEditorGUIFrame* frame);

  QWidget* parentControl_ = nullptr;
  TQRBEditControllerBase* dataSource_ = nullptr;
  IQRBEC_Container* ecContainer_ = nullptr;
  Bo_ns::IBlockObject* infoObject_ = nullptr;
  TQRBEditControllerBase* infoController_ = nullptr;
  QScrollArea* host_ = nullptr;
  std::uint32_t infoControllerKind_ = 0;
  Qrbapp::IQRBEditorContainerProvider* provider_ = nullptr;
  std::wstring name_;
  bool active_ = false;
  bool setUp_ = false;
  bool relayoutRunning_ = false;
  std::uint32_t currentKey_ = 0;
  std::map<std::uint32_t, TQRBEditorGUIFrame*> frames_;
  TQRBEditorBase* infoEditor_ = nullptr;
  TQRBEditorGUIFrame* genericFrame_ = nullptr;
  TQRBEditorGUIFrameXML* infoFrame_ = nullptr;
  std::wstring guiDefName_ = kGenericGUIFrame;
  bool hostCreatedHere_ = false;
  THostMakingEvent hostMaking_;
  TQRBEditorContainer* parentContainer_ = nullptr;
  std::uint32_t infoOptions_ = 3;
  std::unique_ptr<QObject> resizeHook_;
};

}  // namespace Qrbobjedit
