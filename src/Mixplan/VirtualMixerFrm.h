#pragma once
// TVirtualMixerFrm: the frame of a virtual mixer and of an automix group. It edits nothing
// itself: its tab bar holds the mixer's pages (mixing functions, automix, operation mode,
// snapshot options and so on), made by its sub-frame manager when their tab is chosen; a
// selected object under the mixer brings its page to the front.
#include <memory>
#include <string>

#include "Mixplan/BaseFrame.h"

class QTabBar;
class QWidget;

namespace Mixplan {

class TSubFrameManager;

// Makes "TVirtualMixerFrm" and its pages "TMixingFrm", "TMixerOptionsFrm", "TLumiFrm",
// "TAutoMixFrm" and "TDefaultParamFrm"
// frame classes.
void RegisterVirtualMixerFrames();

class TVirtualMixerFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TVirtualMixerFrm(QWidget* owner);
  ~TVirtualMixerFrm() override;

  // The twelve pages: frame class, value 0, tab caption.
  void GetSubFrames(Bo_ns::TObjectsList& list) override;
  ISubFrameManager* GetSubFrameManager() override;
  // The caption: the device's type, its name in double quotes, ", " and the mixer's name.
  void InitFrame() override;
  void ExitFrame() override {}
  // The page of the object's class; any other class keeps the page shown.
  void SelectObject(Bo_ns::IBlockObject* object) override;

  TSubFrameManager* GetManager() const { return manager_.get(); }
  // The object the main window last asked this frame to show, while it lives; else null.
  Bo_ns::IBlockObject* GetShownObject() const;
  // The caption the frame gives the current mixer; empty without one.
  static std::wstring MixerCaption(Bo_ns::IBlockObject* mixer);

  QWidget* Panel1 = nullptr;
  QTabBar* MixerTabControl = nullptr;
  QWidget* Panel2 = nullptr;

 private:
  std::unique_ptr<TSubFrameManager> manager_;
  Bo_ns::IBlockObject* shown_ = nullptr;
};

}  // namespace Mixplan
