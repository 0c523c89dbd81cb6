#pragma once
// TAudioSystemFrm: the frame of a device's audio system, a tab host whose pages edit its
// selectors, selector source lists, input pools, synchronisation, potentiometers, mute logics
// and switchable inserts. Selecting one of those objects brings its page to the front. The
// list pages registered for the audio system show on the page of the same caption, the others
// on tabs after the frame's own.
#include <memory>
#include <string>

#include "Mixplan/BaseFrame.h"

class QStackedWidget;
class QTabBar;

namespace Bo_ns {
class IBlockObject;
class TObjectsList;
}  // namespace Bo_ns

namespace Mixplan {

class HostedListPages;
class TSubFrameManager;

class TAudioSystemFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TAudioSystemFrm(QWidget* owner);
  ~TAudioSystemFrm() override;

  void InitFrame() override;
  void ExitFrame() override {}
  void SelectObject(Bo_ns::IBlockObject* object) override;
  void GetSubFrames(Bo_ns::TObjectsList& list) override;
  ISubFrameManager* GetSubFrameManager() override;

  TSubFrameManager* Manager() const { return manager_.get(); }
  HostedListPages* Lists() const { return lists_.get(); }
  // The tab an object of the class brings to the front; -1 keeps the page.
  static int PageOfClass(const Bo_ns::TQRBClassID& id);

  QWidget* Panel1 = nullptr;
  QTabBar* AudioTabControl = nullptr;
  QWidget* Panel2 = nullptr;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  QStackedWidget* stack_ = nullptr;
  std::unique_ptr<TSubFrameManager> manager_;
  std::unique_ptr<HostedListPages> lists_;
};

}  // namespace Mixplan
