#pragma once
// Called as the process-wide database is destroyed, before its class definitions go: what was
// built from them (the key-function catalogue) lets go of them. One hook; null removes it.

namespace Hwinfo_ns {

using THWDBGoneHook = void (*)();
void SetHWDBGoneHook(THWDBGoneHook hook);

}  // namespace Hwinfo_ns
