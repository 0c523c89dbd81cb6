#pragma once
// Four small list frames of a device: TSwitchInsertFrm ("Switchable Inserts"), TPotentiometerFrm
// ("Potentiometer") and TInputPoolFrm ("Input Pools"), pages of the audio system frame, and
// TOverridesFrm ("OVERRIDES"), a page of the device frame in the developer mode. Each lists its
// elements on the left and edits the selected one on the right: the input pools in a label
// field, the others in the editors of the selection's properties.
#include "Mixplan/LogicListFrames.h"

namespace Mixplan {

class TSwitchInsertFrm final : public TLogicListFrm {
  Q_OBJECT

 public:
  explicit TSwitchInsertFrm(QWidget* owner);
};

class TPotentiometerFrm final : public TLogicListFrm {
  Q_OBJECT

 public:
  explicit TPotentiometerFrm(QWidget* owner);
};

class TInputPoolFrm final : public TLogicListFrm {
  Q_OBJECT

 public:
  explicit TInputPoolFrm(QWidget* owner);
};

class TOverridesFrm final : public TLogicListFrm {
  Q_OBJECT

 public:
  explicit TOverridesFrm(QWidget* owner);
};

// The list each frame shows for the object the project tree has current; null when that object
// gives none (the input pools and switchable inserts of an audio system, the potentiometers of
// the current device's audio system, the override values of a device).
Bo_ns::IBlockObject* SwitchInsertsContextOf(Bo_ns::IBlockObject* current);
Bo_ns::IBlockObject* PotentiometersContextOf(Bo_ns::IBlockObject* current);
Bo_ns::IBlockObject* InputPoolsContextOf(Bo_ns::IBlockObject* current);
Bo_ns::IBlockObject* OverridesContextOf(Bo_ns::IBlockObject* current);

// The four frames' pages (once) and their frame classes (on every call).
void RegisterAudioSystemPageFrames();

}  // namespace Mixplan
