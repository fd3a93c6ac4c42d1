#pragma once
// The display arrangement present: every monitor with the device identity the system gives it
// and its rectangle; and the window places store in the registry.

#include "arrangements/arrangement.h"
#include "arrangements/places.h"
#include "platform/system/registry.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

// The monitors' identities as PresentArrangement gives them, from the display configuration
// read once, for each monitor by its GDI device name ("\\.\DISPLAY1").
class MonitorIdentities {
public:
    MonitorIdentities(); // reads the display configuration
    std::u16string Of(const std::u16string& gdiDeviceName) const;

private:
    // GDI device name -> the device paths of the monitors it shows (several when it is cloned
    // onto more than one).
    std::map<std::u16string, std::vector<std::u16string>> paths_;
};

// Each monitor's identity is its monitor device path from the display configuration (what
// DisplayConfigGetDeviceInfo names the target of the monitor's path), else the interface name
// EnumDisplayDevices gives its first monitor device, else none.
Arrangement PresentArrangement();

// The records under HKEY_CURRENT_USER\Software\Quorvell\Kestrafold Places, one REG_SZ value per
// slot, read by the same reader as the rule rows.
class RegistryPlacesStore final : public PlacesStore {
public:
    std::u16string Read(int slot) override;
    void Write(int slot, std::u16string_view text) override;
    void Remove(int slot) override;
};

} // namespace kf
