#pragma once
// TMPCtrlFactory: makes edit controllers by kind code and hands them back. Each controller
// library enters its classes at start (code and create function); a code of the kind table
// whose class is not entered answers null, as the codes without a class do. A controller made
// without a container is announced to the application window (1226) and withdrawn (1227).
#include <cstdint>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"

namespace Qrbobjedit {

class TQRBEditControllerBase;

inline constexpr std::uint32_t kCtrlKindFirst = 0x1120003;
inline constexpr std::uint32_t kCtrlKindLast = 0x1120085;
inline constexpr std::uint32_t kMsgControllerCreated = 1226;
inline constexpr std::uint32_t kMsgControllerReleased = 1227;

using TControllerCreateFn = TQRBEditControllerBase* (*)(IQRBEC_Container* container,
                                                         TQRBEditCtrlBaseInit* init);

// The 79 kind codes under which the factory builds a class, ascending.
const std::vector<std::uint32_t>& GetFactoryKindCodes();
// Enters the create function of a code of the kind table; false for any other code.
bool RegisterControllerClass(std::uint32_t kind, TControllerCreateFn create);
// Whether a class is entered for the code.
bool IsControllerClassRegistered(std::uint32_t kind);

class TMPCtrlFactory : public IQRBEditControllerFactory {
 public:
  TMPCtrlFactory();
  virtual ~TMPCtrlFactory();

  IQRBEditController* CreateController(IQRBEC_Container* container, std::uint32_t kind,
                                       TQRBEditCtrlBaseInit* init) override;
  bool ReleaseController(IQRBEC_Container* container, IQRBEditController* controller) override;
  virtual IQRBEC_Container* CreateECContainer();
  virtual void ReleaseECContainer(IQRBEC_Container* container);

  // The construction alone; null for a code without a class.
  IQRBEditController* CreateControllerByKind(IQRBEC_Container* container, std::uint32_t kind,
                                             TQRBEditCtrlBaseInit* init);
};

// The application's factory; it adds nothing.
class TMP5AppCtrlFactory : public TMPCtrlFactory {};

}  // namespace Qrbobjedit
