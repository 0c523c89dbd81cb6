/*
 * Instantiates the redirector template for console nets and gives each redirector made here its
 * own class ID.
 */
#include "QRBMPData/Mixer/RDConsoleNets.h"

#include "QRBMPData/Project/MPRedirectorImpl.h"

namespace Mpd_ns {

// The template's implementation header is included above so that this explicit instantiation can
// compile its members.
template class TMPRedirector<IConsoleNets>;

const Bo_ns::TQRBClassID CLSID_TRDConsoleNets = Bo_ns::MakeClassID(
    0xFA7719CC, 0x5060, 0x41EB, {0x8B, 0x2C, 0x32, 0x3D, 0x4A, 0xAD, 0xAD, 0x80});

TRDConsoleNets::TRDConsoleNets(Bo_ns::IBlockObject* owner, std::uint32_t id,
                               Bo_ns::IBlockObject* target)
    : TMPRedirector<IConsoleNets>(owner, id, target) {
  SetClassInfo(&CLSID_TRDConsoleNets, Bo_ns::TQRBVarParam());
}

}  // namespace Mpd_ns
